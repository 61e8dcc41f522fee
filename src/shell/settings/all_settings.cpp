// The whole store: LoadAllSettings and SaveAllSettings.
#include "shell/settings/all_settings.h"

#include <algorithm>

#include "base/error_box.h"
#include "shell/settings/compiler_root.h"
#include "shell/settings/project_settings.h"
#include "shell/settings/settings_codecs.h"
#include "shell/settings/settings_lists.h"

namespace vexal {
namespace {

constexpr std::size_t kFontNameLimit = 31;
constexpr std::size_t kProjectNameLimit = 50;
constexpr std::int32_t kMaxColour = 0xFFFFFF;

// Reads an integer that must lie in [low, high]; anything else keeps `value`.
void ReadRanged(SettingsSession& s, const char* name, std::int32_t& value, std::int32_t low, std::int32_t high) {
  std::int32_t read = s.ReadSettingInt(name, value);
  if (read >= low && read <= high) value = read;
}

// A colour fits in the low three bytes, as a Windows COLORREF does, so 0x1000000 or a negative
// number leaves the current colour in place.
void ReadColour(SettingsSession& s, const char* name, std::int32_t& value) { ReadRanged(s, name, value, 0, kMaxColour); }

// A missing value keeps the current name. A value stored as an empty string is replaced by
// `whenEmpty`, or is taken as it stands when `whenEmpty` is null.
void ReadFontName(SettingsSession& s, const char* name, std::string& value, const char* whenEmpty) {
  if (auto text = s.ReadSettingString(name, kFontNameLimit)) value = text->empty() && whenEmpty ? whenEmpty : *text;
}

// Each read passes the field's present content as the fallback, so a value absent from the store
// leaves the built-in default. Most numbers with limits go through ReadRanged; the tab size,
// SubScroll and the output height have their own rules below.
void ReadGlobals(SettingsContext& context, SettingsSession& s, AppSettings& a) {
  EditorSettings& e = a.editor;
  std::int32_t tab = s.ReadSettingInt("Tabsize", e.tabSize);
  // Unlike ReadRanged, a bad tab size does not keep the current one: a stored 0 or 9 both give 4.
  e.tabSize = tab >= 1 && tab <= 8 ? tab : 4;
  ReadRanged(s, "FindFlags", e.findFlags, 0, 0xFFFF);
  ReadColour(s, "CommentColor", e.commentColor);
  ReadColour(s, "KeywordColor", e.keywordColor);
  ReadRanged(s, "Grep", e.grep, 0, 0xFFFF);
  ReadRanged(s, "FontHeight", e.fontHeight, -1000, 1000);
  ReadRanged(s, "FontStyle", e.fontStyle, 0, 1000);
  // Only a stored 1 counts as zoomed; any other number reads as not zoomed.
  a.frame.zoomed = s.ReadSettingInt("FrameZoomed", a.frame.zoomed ? 1 : 0) == 1;
  // Text that ParseStatusBar rejects leaves the current status bar as it was.
  if (auto bar = s.ReadSettingString("StatusBar"))
    if (auto rect = ParseStatusBar(*bar)) a.statusBar = *rect;
  // Clamped rather than rejected: 0 or -5 becomes 1. The output height below is clamped in the
  // same way at 0.
  e.subScroll = std::max<std::int32_t>(1, s.ReadSettingInt("SubScroll", e.subScroll));
  a.frame.x = s.ReadSettingInt("FrameX", a.frame.x);
  a.frame.y = s.ReadSettingInt("FrameY", a.frame.y);
  a.frame.cx = s.ReadSettingInt("FrameCX", a.frame.cx);
  a.frame.cy = s.ReadSettingInt("FrameCY", a.frame.cy);
  e.editorFlags = s.ReadSettingInt("EditorFlags", e.editorFlags);
  e.outputWndHeight = std::max<std::int32_t>(0, s.ReadSettingInt("OutputWndHeight", e.outputWndHeight));
  // This must follow the read of "EditorFlags", which assigns the whole word and would wipe the
  // bit set here. Resetting the value to 0 makes this a one-time transfer; left at 1, it would
  // turn backups on again at every start, even after the user had switched them off.
  if (auto backup = s.ReadSettingString("BackupFile", 64); backup && ParseSettingInt(*backup) == 1) {
    e.editorFlags |= kEditorBackups;
    // Rewritten only by an instance that may save, so a secondary instance leaves it alone.
    if (context.saveSettings) s.WriteSettingInt("BackupFile", 0);
  }
  ReadRanged(s, "FontFamily", e.fontFamily, 0, 0xFF);
  ReadColour(s, "TextColor", e.textColor);
  ReadColour(s, "BackgroundColor", e.backgroundColor);
  ReadFontName(s, "PrinterFontName", e.printerFontName, nullptr);
  ReadRanged(s, "PrinterFontSize", e.printerFontSize, 0, 1000);
  if (auto args = s.ReadSettingString("DebuggerArguments", kUtilityTextLimit)) a.debugger.arguments = *args;
  if (auto dir = s.ReadSettingString("DebuggerDir")) a.debugger.directory = *dir;
  if (auto exe = s.ReadSettingString("DebuggerExeName")) a.debugger.exeName = *exe;
  a.debugger.flags = s.ReadSettingInt("DebuggerFlags", a.debugger.flags);
  a.utilities = ReadUtilities(s);
  ReadLanguages(s, a.languages);
  a.macros = ReadMacros(s);
  a.restoredKeyEntries = ReadAccelerators(s, a.commandKeys);
  e.print = s.ReadSettingInt("Print", e.print);
  e.includeFlags = s.ReadSettingInt("IncludeFlags", e.includeFlags);
  if (auto dir = s.ReadSettingString("CurrentDir")) a.paths.currentDir = *dir;
  // The editor font needs a name, so an empty one becomes Courier, while the printer font above
  // may stay empty.
  ReadFontName(s, "FontName", e.fontName, "Courier");
}

// The order matters: the include path gives the compiler root, and the root gives the fallback for
// the help file.
void ReadPaths(SettingsContext& context, SettingsSession& s, AppSettings& a) {
  PathSettings& p = a.paths;
  // The help file, the include path and the compiler root it gives.
  if (auto include = ReadIncludePath(context.store)) {
    p.includePath = *include;
    // The root is the parent of the include directory, so C:\dev\include gives C:\dev. An include
    // path without a usable parent keeps the root that was already set.
    if (auto root = CompilerRootFromIncludePath(*include)) p.compilerRoot = *root;
  }
  // Reported only when neither the include path nor the incoming settings supplied a root. Loading
  // goes on after the message.
  if (p.compilerRoot.empty())
    ShowError("Incorrect value for Include path in the registry\nKey: includePath");
  std::string help = s.ReadText("WinHelpDataBase");
  // A stored help file that no longer exists is dropped in favour of the one under the compiler
  // root.
  if (help.empty() || !context.files.Exists(help)) help = p.compilerRoot + "\\bin\\win32hlp.hlp";
  p.winHelpDataBase = help;
  // Read as text first, so that a missing or empty value can be told from a stored 0 and keeps the
  // default. IndentConstants follows the same rule.
  if (auto text = s.ReadSettingString("IndentOptions"); text && !text->empty())
    a.editor.indentOptions = ParseSettingInt(*text);
  if (auto text = s.ReadSettingString("IndentConstants"); text && !text->empty())
    a.editor.indentConstants = ParseSettingInt(*text);
  p.currentFile = s.ReadText("CurrentFile");
  // "untitled", in any letter case, stands for a window without a file, so there is nothing to
  // reopen.
  if (AsciiEqualNoCase(p.currentFile, "untitled")) p.currentFile.clear();
}

// The list is built from the subkeys of the root key, not from the numbered "Project%d" values
// that WriteProjectList stores.
void ReadProjectList(SettingsContext& context, SettingsSession& s, AppSettings& a) {
  for (const std::string& name : context.store.Subkeys(kRootKey)) {
    if (name.empty() || name.size() > kProjectNameLimit) continue;
    // Names are compared without regard to case, so "Demo" and "DEMO" make one entry and the
    // spelling met first stays.
    bool known = std::any_of(a.projects.begin(), a.projects.end(), [&](auto& p) { return AsciiEqualNoCase(p, name); });
    if (!known) a.projects.push_back(name);
  }
  if (a.projects.empty()) return;
  std::string current = s.ReadText("CurrentProject", kProjectNameLimit);
  if (current.empty()) current = s.ReadText("CMSProjectPath", kProjectNameLimit);
  // Only the name is recorded here; LoadAllSettings loads the project itself once the session is
  // closed.
  a.projectToOpen = current;
}

// The open project joins the list before the count is written, so the count and the numbered
// values agree. With two listed projects and a new one open, "Projects" is 3 and "Project1" to
// "Project3" follow.
bool WriteProjectList(SettingsSession& s, AppSettings& a) {
  std::string open = a.project ? a.project->state.name : std::string();
  if (!open.empty() &&
      std::none_of(a.projects.begin(), a.projects.end(), [&](auto& p) { return AsciiEqualNoCase(p, open); }))
    a.projects.push_back(open);
  if (!s.WriteSettingInt("Projects", static_cast<std::int32_t>(a.projects.size()))) return false;
  for (int i = 1; i <= static_cast<int>(a.projects.size()); ++i)
    if (!s.WriteSettingString(ValueName("Project%d", i), a.projects[i - 1])) return false;
  return s.WriteSettingString("CurrentProject", open);
}

// The chain stops at the first failed write and leaves the rest unwritten. `a` is not const
// because WriteProjectList may append to the project list, which SaveAllSettings tests afterwards.
bool WriteGlobals(SettingsSession& s, AppSettings& a) {
  const EditorSettings& e = a.editor;
  return s.WriteSettingString("StatusBar", FormatStatusBar(a.statusBar)) && s.WriteSettingInt("Tabsize", e.tabSize) &&
         s.WriteSettingInt("FindFlags", e.findFlags) && s.WriteSettingInt("CommentColor", e.commentColor) &&
         s.WriteSettingInt("KeywordColor", e.keywordColor) && s.WriteSettingInt("OutputWndHeight", e.outputWndHeight) &&
         s.WriteSettingInt("EditorFlags", e.editorFlags) && s.WriteSettingInt("Grep", e.grep) &&
         s.WriteSettingInt("FontHeight", e.fontHeight) && s.WriteSettingInt("FontStyle", e.fontStyle) &&
         s.WriteSettingInt("Print", e.print) && s.WriteSettingInt("FrameZoomed", a.frame.zoomed ? 1 : 0) &&
         s.WriteSettingInt("FontFamily", e.fontFamily) && s.WriteSettingInt("TextColor", e.textColor) &&
         s.WriteSettingInt("BackgroundColor", e.backgroundColor) && s.WriteSettingString("PrinterFontName", e.printerFontName) &&
         s.WriteSettingInt("PrinterFontSize", e.printerFontSize) && s.WriteSettingInt("SubScroll", e.subScroll) &&
         WriteUtilities(s, a.utilities) && WriteLanguages(s, a.languages) && WriteMacros(s, a.macros) &&
         WriteAccelerators(s, a.commandKeys) && WriteProjectList(s, a) && s.WriteSettingInt("IncludeFlags", e.includeFlags) &&
         s.WriteSettingString("WinHelpDataBase", a.paths.winHelpDataBase) && s.WriteSettingString("CurrentDir", a.paths.currentDir) &&
         s.WriteSettingString("FontName", e.fontName) && s.WriteSettingInt("IndentOptions", e.indentOptions) &&
         s.WriteSettingString("DebuggerArguments", a.debugger.arguments) &&
         s.WriteSettingString("DebuggerDir", a.debugger.directory) && s.WriteSettingString("DebuggerExeName", a.debugger.exeName) &&
         s.WriteSettingInt("DebuggerFlags", a.debugger.flags) && s.WriteSettingInt("IndentConstants", e.indentConstants) &&
         s.WriteSettingString("CurrentFile", a.paths.currentFile);
}

}  // namespace

bool LoadAllSettings(SettingsContext& context, AppSettings& settings) {
  SettingsSession s(context);
  if (!s.OpenSettingsKey({}, true)) return false;
  ReadGlobals(context, s, settings);
  ReadPaths(context, s, settings);
  ReadProjectList(context, s, settings);
  // These are the lines stored outside any project; they stand unless a project loads below.
  settings.openFileLines = ReadOpenFileLines(s);
  // The session ends before LoadProjectState, which works from the context and not from this
  // session.
  s.CloseSettingsKeys();
  if (!settings.projectToOpen.empty()) {
    ProjectSettings project;
    project.state.name = settings.projectToOpen;
    // A project that fails to load leaves `settings.project` and the lines read above untouched,
    // and the function still returns true.
    if (LoadProjectState(context, project.state)) {
      // Copied before the move on the next line, which empties `project`.
      settings.openFileLines = project.state.openFileLines;
      settings.project = std::move(project);
    }
  }
  return true;
}

// Writes the general values first, then the frame, then the open files, and last the project's own
// state after the session is closed. The result reflects the writes made through the session.
SaveResult SaveAllSettings(SettingsContext& context, AppSettings& settings) {
  if (!context.saveSettings) return SaveResult::Refused;
  SettingsSession s(context);
  if (!s.OpenSettingsKey({}, true)) return SaveResult::Failed;
  bool ok = WriteGlobals(s, settings);
  if (ok) {
    const FramePlacement& f = settings.frame;
    ok = s.WriteSettingInt("FrameX", f.x) && s.WriteSettingInt("FrameY", f.y) && s.WriteSettingInt("FrameCX", f.cx) &&
         s.WriteSettingInt("FrameCY", f.cy);
    // Done even when a write above failed, so the project state saved below carries the present
    // frame.
    if (settings.project) settings.project->state.frame = FrameRect{f.x, f.y, f.cx, f.cy};
    // The open windows are stored in one place: here when no project is open or the list is empty,
    // otherwise in the project's state below.
    if (ok && (settings.projects.empty() || !settings.project)) ok = WriteOpenFiles(s, settings.openWindows);
  }
  s.CloseSettingsKeys();
  // Runs even when `ok` is false, so a failed general write does not cost the project its state.
  if (settings.project && !settings.projects.empty()) {
    ProjectState& state = settings.project->state;
    state.openFiles = settings.openWindows;
    state.currentFile = settings.paths.currentFile;
    state.projectPath = settings.paths.currentDir;
    SaveProjectState(context, state);
    SaveUserName(context, *settings.project);
  }
  return ok ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace vexal
