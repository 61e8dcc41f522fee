// Reading and writing project keys.
#include "shell/settings/project_settings.h"

#include <algorithm>

#include "base/error_box.h"
#include "shell/settings/settings_codecs.h"
#include "shell/settings/settings_lists.h"

namespace vexal {
namespace {

// Stores a project as numbered and named text values in a key called after it, and rebuilds it
// from them. Workspace state and project data travel separately but share one key, and both write
// ProjectFlags. Lists are stored as a count followed by items numbered from 1, so a loader reads
// the count first and stops where an expected item is missing. Savers do nothing while saving is
// switched off, whereas the state and data loaders ignore that switch. Loading a user name ends by
// loading the project data.
constexpr std::size_t kMaxDescriptionLength = 1 << 20;

// The name is appended to the root key as one path component. An empty name would point at the
// root itself and a backslash would reach another level, which matters most in DeleteProjectKey,
// so every public function here checks the name before touching the store.
bool ValidProjectName(const std::string& name) { return !name.empty() && name.find('\\') == std::string::npos; }

// An empty or missing value ends the list even if the count promises more, while a value that is
// present but malformed is merely skipped. With a count of 3 and an unusable second entry, the
// first and third are still loaded.
void ReadBreakpoints(SettingsSession& s, std::vector<BreakpointEntry>& out) {
  out.clear();
  int count = StoredCount(s, "NumberOfBreakpoints");
  for (int i = 1; i <= count; ++i) {
    std::string text = s.ReadText(ValueName("BreakPoint%d", i));
    if (text.empty()) break;
    if (auto b = ParseBreakpoint(text)) out.push_back(std::move(*b));
  }
}

// Stricter than ReadBreakpoints: one malformed entry is reported and ends the reading, so a
// damaged list gives one message, not one per entry. The processors already read are kept.
void ReadFileProcessors(SettingsSession& s, std::vector<FileProcessorEntry>& out) {
  out.clear();
  int count = StoredCount(s, "NrOfFileProcessors");
  for (int i = 1; i <= count; ++i) {
    auto text = s.ReadSettingString(ValueName("FileProcessor%d", i));
    if (!text) break;
    auto p = ParseFileProcessor(*text);
    if (!p) {
      ShowError("Incorrect format in key 'FileProcessor' stored in registry");
      break;
    }
    out.push_back(std::move(*p));  // kept in the stored order
  }
}

}  // namespace

bool SaveProjectState(SettingsContext& context, const ProjectState& p) {
  if (!context.saveSettings || !ValidProjectName(p.name)) return false;
  SettingsSession s(context);
  if (!s.OpenSettingsKey(p.name, false)) return false;
  bool ok = true;
  // The write stands to the left of && so that it still runs after an earlier failure. Swapping
  // the operands would make the first failed write skip all the later ones.
  auto put = [&](const std::string& name, std::string_view text) { ok = s.WriteSettingString(name, text) && ok; };
  auto putInt = [&](const std::string& name, std::int32_t v) { ok = s.WriteSettingInt(name, v) && ok; };
  // A list: its count, then one value per item numbered from 1.
  auto putList = [&](const std::string& countName, std::string_view itemName, const auto& items, auto format) {
    putInt(countName, static_cast<std::int32_t>(items.size()));
    for (int i = 1; i <= static_cast<int>(items.size()); ++i) put(ValueName(itemName, i), format(items[i - 1]));
  };
  // A project without a frame stores empty text, which ParseFrame refuses, so the frame reads back
  // as absent.
  put("Frame", p.frame ? FormatFrame(*p.frame) : std::string());
  put("StatusBar", FormatStatusBar(p.statusBar));
  put("Name", p.name);
  put("CurrentFile", p.currentFile);
  putList("OpenFiles", "OpenFile%d", p.openFiles, FormatOpenFile);
  put("ProjectPath", p.projectPath);
  put("SourcesDir", p.sourcesDir);
  put("Defines", p.defines);
  put("Includes", p.includes);
  put("Libraries", p.libraries);
  put("LinkerArgs", p.linkerArgs);
  // Without make settings this block writes nothing, so any such values already in the key stay as
  // they are.
  if (p.hasMakeSettings) {
    put("MakeName", p.makeName);
    put("MakeArgs", p.makeArgs);
    put("MakeDir", p.makeDir);
    put("Exe", p.exe);
    put("DebuggerArguments", p.debuggerArguments);
    put("DbgExeName", p.dbgExeName);
    // An empty debugger folder is saved as the make folder, so after a reload dbgDir holds that
    // folder explicitly and no longer follows later changes of makeDir.
    put("DbgDir", p.dbgDir.empty() ? p.makeDir : p.dbgDir);
  }
  putInt("CompilerFlags", p.compilerFlags);
  putInt("ProjectFlags", p.projectFlags);
  putInt("FortranFlags", p.fortranFlags);
  putInt("EiffelFlags", p.eiffelFlags);
  putList("NumberOfBreakpoints", "BreakPoint%d", p.breakpoints, FormatBreakpoint);
  put("ErrorFile", p.errorFile);
  putList("NrOfFileProcessors", "FileProcessor%d", p.fileProcessors, FormatFileProcessor);
  s.CloseSettingsKeys();
  return ok;
}

// The caller sets p.name first, since it selects the key. Most fields are overwritten, but a few
// keep what the caller had when nothing usable is stored. The Fortran and Eiffel flags are not
// read here; LoadProjectData does that, depending on the project flags.
bool LoadProjectState(SettingsContext& context, ProjectState& p) {
  if (!ValidProjectName(p.name)) return false;
  SettingsSession s(context);
  if (!s.OpenSettingsKey(p.name, false)) return false;
  // A missing value leaves the caller's frame alone, but a malformed one clears it, because the
  // parser's empty result is assigned directly. StatusBar below differs: there a malformed value
  // also leaves the old rectangle.
  if (auto frame = s.ReadSettingString("Frame")) p.frame = ParseFrame(*frame);
  p.openFiles.clear();
  p.openFileLines.clear();
  int count = StoredCount(s, "OpenFiles");
  p.currentFile = s.ReadText("CurrentFile");
  for (int i = 1; i <= count; ++i) {
    auto line = s.ReadSettingString(ValueName("OpenFile%d", i));
    if (!line) break;
    // openFileLines receives every line read, openFiles just those that parse. After an unusable
    // line the two vectors differ in length, so an index into one must not be used for the other.
    if (auto entry = ParseOpenFile(*line)) p.openFiles.push_back(std::move(*entry));
    p.openFileLines.push_back(std::move(*line));
  }
  p.projectPath = s.ReadText("ProjectPath");
  p.libraries = s.ReadText("Libraries");
  // Missing or empty linker arguments keep the value already in p, so defaults set by the caller
  // survive. The neighbouring text fields are overwritten regardless.
  if (auto linker = s.ReadSettingString("LinkerArgs"); linker && !linker->empty()) p.linkerArgs = *linker;
  p.sourcesDir = s.ReadText("SourcesDir");
  p.defines = s.ReadText("Defines");
  p.includes = s.ReadText("Includes");
  p.compilerFlags = s.ReadSettingInt("CompilerFlags", 8);
  p.projectFlags = s.ReadSettingInt("ProjectFlags", 8);
  p.errorFile = s.ReadText("ErrorFile");
  ReadBreakpoints(s, p.breakpoints);
  p.makeName = s.ReadText("MakeName");
  p.makeArgs = s.ReadText("MakeArgs");
  p.makeDir = s.ReadText("MakeDir");
  p.exe = s.ReadText("Exe");
  // The flag is not stored but derived from the make name, make folder and executable. Make
  // arguments alone do not set it, and a later SaveProjectState would then leave out the whole
  // make block.
  p.hasMakeSettings = !p.makeName.empty() || !p.makeDir.empty() || !p.exe.empty();
  p.debuggerArguments = s.ReadText("DebuggerArguments", kUtilityTextLimit);
  p.dbgExeName = s.ReadText("DbgExeName");
  p.dbgDir = s.ReadText("DbgDir");
  if (auto bar = s.ReadSettingString("StatusBar"))
    if (auto rect = ParseStatusBar(*bar)) p.statusBar = *rect;
  ReadFileProcessors(s, p.fileProcessors);
  s.CloseSettingsKeys();
  return true;
}

// The parts are independent: within one, the first failed write stops the rest through the ok
// chain, but the other part is still tried. With both bits set (1 | 2 = 3) the result is 2 on full
// success and 1 if either part fails.
int SaveProjectData(SettingsContext& context, const ProjectSettings& project, int parts) {
  const ProjectState& st = project.state;
  const ProjectData& d = project.data;
  if (!context.saveSettings || !ValidProjectName(st.name)) return 0;
  SettingsSession s(context);
  if (!s.OpenSettingsKey(st.name, false)) return 0;
  int written = 0;
  if (parts & kProjectFilesAndUsers) {
    bool ok = s.WriteSettingInt("PrjFiles", static_cast<std::int32_t>(d.files.size()));
    for (int i = 1; ok && i <= static_cast<int>(d.files.size()); ++i) ok = s.WriteSettingString(ValueName("File%d", i), d.files[i - 1].name);
    for (int i = 1; ok && i <= static_cast<int>(d.files.size()); ++i) {
      const auto& deps = d.files[i - 1].dependencies;
      if (deps.empty()) continue;
      ok = s.WriteSettingInt(ValueName("File%dDependencies", i), static_cast<std::int32_t>(deps.size()));
      for (int j = 1; ok && j <= static_cast<int>(deps.size()); ++j)
        ok = s.WriteSettingString(ValueName("File%dDependencies%d", i, j), deps[j - 1]);
    }
    ok = ok && s.WriteSettingInt("UserCount", static_cast<std::int32_t>(d.users.size()));
    for (int i = 1; ok && i <= static_cast<int>(d.users.size()); ++i) ok = s.WriteSettingString(ValueName("User%d", i), d.users[i - 1]);
    ok = ok && s.WriteSettingString("CmsDirectory", d.cmsDirectory) && s.WriteSettingInt("PutOptions", d.putOptions) &&
         s.WriteSettingInt("GetOptions", d.getOptions) && s.WriteSettingInt("FileOptions", d.fileOptions) &&
         s.WriteSettingInt("LockOptions", d.lockOptions) && s.WriteSettingInt("UsersOptions", d.usersOptions) &&
         s.WriteSettingInt("ProjectFlags", st.projectFlags);
    // The language flags are written only when their bit is set in the project flags.
    // LoadProjectData tests the same bits, so the two conditions must change together.
    if (ok && (st.projectFlags & kProjectEiffel)) ok = s.WriteSettingInt("EiffelFlags", st.eiffelFlags);
    if (ok && (st.projectFlags & kProjectFortran)) ok = s.WriteSettingInt("FortranFlags", st.fortranFlags);
    if (ok) ++written;
  }
  if (parts & kProjectReleases) {
    bool ok = s.WriteSettingInt("ReleasesListLen", static_cast<std::int32_t>(d.releases.size()));
    for (int i = 1; ok && i <= static_cast<int>(d.releases.size()); ++i) {
      const ReleaseEntry& r = d.releases[i - 1];
      // The full length is stored ahead of the pieces because the loader uses it to know how many
      // to fetch. A description of 1200 characters gives a length of 1200 and pieces of 511, 511
      // and 178.
      ok = s.WriteSettingString(ValueName("Release%d", i), r.name) && s.WriteSettingString(ValueName("Release%dAuthor", i), r.author) &&
           s.WriteSettingInt(ValueName("Release%dDescriptionLen", i), static_cast<std::int32_t>(r.description.size()));
      auto pieces = SplitIntoParts(r.description);
      for (int j = 1; ok && j <= static_cast<int>(pieces.size()); ++j)
        ok = s.WriteSettingString(ValueName("Release%dDescription%d", i, j), pieces[j - 1]);
      ok = ok && s.WriteSettingString(ValueName("Release%dDate", i), r.date) &&
           s.WriteSettingInt(ValueName("Release%dFileListLen", i), static_cast<std::int32_t>(r.files.size()));
      for (int j = 1; ok && j <= static_cast<int>(r.files.size()); ++j)
        ok = s.WriteSettingString(ValueName("Release%dFile%d", i, j), r.files[j - 1]);
    }
    if (ok) ++written;
  }
  s.CloseSettingsKeys();
  return written;
}

bool LoadProjectData(SettingsContext& context, ProjectSettings& project) {
  ProjectState& st = project.state;
  ProjectData& d = project.data;
  SettingsSession s(context);
  if (!ValidProjectName(st.name) || !s.OpenSettingsKey(st.name, false)) {
    // Clearing the name tells the caller that this project has no usable key. The files, users and
    // releases already in memory are left untouched.
    st.name.clear();
    return false;
  }
  d.files.clear();
  int fileCount = StoredCount(s, "PrjFiles");
  for (int i = 1; i <= fileCount; ++i) {
    auto name = s.ReadSettingString(ValueName("File%d", i));
    if (!name) break;
    // Names are upper-cased here so that the duplicate search below can compare them exactly:
    // "main.c" and "MAIN.C" both become "MAIN.C", and the first one wins together with its
    // dependencies.
    ProjectFile file{AsciiUpper(*name), {}};
    int depCount = StoredCount(s, ValueName("File%dDependencies", i));
    for (int j = 1; j <= depCount; ++j) {
      auto dep = s.ReadSettingString(ValueName("File%dDependencies%d", i, j));
      if (!dep) break;
      file.dependencies.push_back(AsciiUpper(*dep));
    }
    if (file.name.empty()) continue;
    auto same = std::find_if(d.files.begin(), d.files.end(), [&](auto& f) { return f.name == file.name; });
    if (same == d.files.end()) d.files.push_back(std::move(file));
  }
  d.users.clear();
  int userCount = StoredCount(s, "UserCount");
  for (int i = 1; i <= userCount; ++i) {
    auto user = s.ReadSettingString(ValueName("User%d", i));
    if (!user) break;
    d.users.push_back(std::move(*user));
  }
  auto cms = s.ReadSettingString("CmsDirectory");
  // CmsDirectory is written together with the options, so its absence is taken to mean that none
  // were saved. Loading still succeeds with the files and users; options, project flags and
  // releases keep their previous contents.
  if (!cms) {
    s.CloseSettingsKeys();
    return true;
  }
  d.cmsDirectory = *cms;
  st.projectFlags = s.ReadSettingInt("ProjectFlags", 0);
  if (st.projectFlags & kProjectEiffel) st.eiffelFlags = s.ReadSettingInt("EiffelFlags", st.eiffelFlags);
  if (st.projectFlags & kProjectFortran) st.fortranFlags = s.ReadSettingInt("FortranFlags", st.fortranFlags);
  d.putOptions = s.ReadSettingInt("PutOptions", d.putOptions);
  d.getOptions = s.ReadSettingInt("GetOptions", d.getOptions);
  d.fileOptions = s.ReadSettingInt("FileOptions", d.fileOptions);
  d.lockOptions = s.ReadSettingInt("LockOptions", d.lockOptions);
  d.usersOptions = s.ReadSettingInt("UsersOptions", d.usersOptions);
  d.releases.clear();
  int releaseCount = StoredCount(s, "ReleasesListLen");
  for (int i = 1; i <= releaseCount; ++i) {
    ReleaseEntry r;
    auto name = s.ReadSettingString(ValueName("Release%d", i));
    auto author = s.ReadSettingString(ValueName("Release%dAuthor", i));
    auto lengthText = s.ReadSettingString(ValueName("Release%dDescriptionLen", i), 64);
    // A release is added only once all its values have been read. Any gap ends the list, dropping
    // the incomplete release and those after it but keeping the ones before.
    if (!name || !author || !lengthText) break;
    std::int32_t length = ParseSettingInt(*lengthText);
    // The stored length drives the loop below, so a negative or huge number is refused before it
    // can cause endless reading or a very large allocation. The limit is 1048576 characters.
    if (length < 0 || static_cast<std::size_t>(length) > kMaxDescriptionLength) break;
    bool complete = true;
    for (int j = 1; r.description.size() < static_cast<std::size_t>(length); ++j) {
      auto part = s.ReadSettingString(ValueName("Release%dDescription%d", i, j));
      // An empty piece must end the loop as well as a missing one: it would add nothing, and the
      // description would never reach its length. A length of 0 reads no pieces at all.
      if (!part || part->empty()) {
        complete = false;
        break;
      }
      r.description += *part;
    }
    if (!complete) break;
    // The last piece may carry the text past the stored length, so the surplus is cut off.
    r.description.resize(static_cast<std::size_t>(length));
    auto date = s.ReadSettingString(ValueName("Release%dDate", i));
    auto fileCountText = s.ReadSettingString(ValueName("Release%dFileListLen", i), 64);
    if (!date || !fileCountText) break;
    int files = std::clamp<std::int32_t>(ParseSettingInt(*fileCountText), 0, 1 << 20);
    for (int j = 1; j <= files; ++j) {
      auto file = s.ReadSettingString(ValueName("Release%dFile%d", i, j));
      if (!file) {
        complete = false;
        break;
      }
      r.files.push_back(std::move(*file));
    }
    if (!complete) break;
    r.name = std::move(*name);
    r.author = std::move(*author);
    r.date = std::move(*date);
    d.releases.push_back(std::move(r));
  }
  s.CloseSettingsKeys();
  return true;
}

bool SaveUserName(SettingsContext& context, const ProjectSettings& project) {
  if (!context.saveSettings || project.data.userName.empty() || !ValidProjectName(project.state.name)) return false;
  SettingsSession s(context);
  if (!s.OpenSettingsKey(project.state.name, false)) return false;
  bool ok = s.WriteSettingString("UserName", project.data.userName);
  s.CloseSettingsKeys();
  return ok;
}

// A user name that is already set makes this return false at once, without loading the project
// data. Otherwise the result is that of LoadProjectData, which can also clear the project's name.
bool LoadUserName(SettingsContext& context, ProjectSettings& project) {
  if (!context.saveSettings || !project.data.userName.empty() || !ValidProjectName(project.state.name)) return false;
  SettingsSession s(context);
  if (!s.OpenSettingsKey(project.state.name, false)) return false;
  project.data.userName = AsciiUpper(s.ReadText("UserName"));
  // The keys are closed first because LoadProjectData opens the same project key through a session
  // of its own.
  s.CloseSettingsKeys();
  return LoadProjectData(context, project);
}

// The list entry goes first and stays removed even if deleting the key fails. Matching ignores
// case, so "Demo" also removes "DEMO". A key that does not exist counts as success.
bool DeleteProjectKey(SettingsContext& context, std::vector<std::string>& projects, const std::string& name) {
  if (!ValidProjectName(name)) return false;
  projects.erase(std::remove_if(projects.begin(), projects.end(), [&](auto& p) { return AsciiEqualNoCase(p, name); }),
                 projects.end());
  std::string key = std::string(kRootKey) + "\\" + name;
  return !context.store.KeyExists(key) || context.store.DeleteKey(key);
}

}  // namespace vexal
