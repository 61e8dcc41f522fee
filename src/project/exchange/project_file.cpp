// Export and import of project keys.
#include "project/exchange/project_file.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <cctype>
#include <set>

#include "project/makefile/source_names.h"
#include "project/model/project_record.h"

namespace vexal::project {
namespace {

// Export turns a project's stored values into a text file; import reads such a file back and moves
// the project to a folder the user picks. The text is a header line, a key line and one line per
// value, with a tab between name and value. ComposeProjectFile and ParseProjectFile share this
// format, so a change in one needs its match in the other. ImportProject parses the whole file and
// rewrites its paths before it touches the settings store. Questions and messages go through
// callbacks in ExchangeContext.
constexpr const char* kProjectKeyPrefix = "SOFTWARE\\ocm\\Vexal\\";
// 4 << 20 is 4,194,304 bytes; ParseProjectFile refuses a larger text before splitting it into
// lines.
constexpr std::size_t kMaxProjectFileSize = 4 << 20;

void Tell(const std::function<void(const std::string&)>& to, const std::string& text) {
  // Calling an empty std::function throws, so a callback that was not supplied is skipped.
  if (to) to(text);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// Name, then digits, then an optional suffix, then digits: File%d, File%dDependencies%d ...
bool MatchesNumbered(const std::string& name, const std::string& head, const std::string& tail = "") {
  if (!StartsWithNoCase(name, head)) return false;
  std::size_t i = head.size(), digits = i;
  while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
  // At least one digit is required: "File" or "FileX" does not match the head "File".
  if (i == digits) return false;
  // Without a tail the digits must end the name, so "File12Dependencies3" fails here and needs the
  // call that passes "Dependencies".
  if (tail.empty()) return i == name.size();
  if (!StartsWithNoCase(name.substr(i), tail)) return false;
  std::size_t j = i + tail.size(), more = j;
  while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
  // For "File12Dependencies3" the first digits end at 6, the tail at 18 and the last digit at 19,
  // the length of the name, so it matches.
  return j > more && j == name.size();
}

// Values whose text is a path (or starts with one): these move to the new drive.
bool IsPathValue(const std::string& name) {
  for (const char* n : {"ProjectPath", "SourcesDir", "MakeDir", "MakeName", "Exe", "DbgExeName", "DbgDir", "ErrorFile",
                        "CmsDirectory", "CurrentFile", "Includes"})
    if (EqualNoCase(name, n)) return true;
  return MatchesNumbered(name, "File") || MatchesNumbered(name, "OpenFile") || MatchesNumbered(name, "BreakPoint") ||
         MatchesNumbered(name, "File", "Dependencies") || MatchesNumbered(name, "Release", "File");
}

// Accepts only a full path such as "C:\SRC"; relative paths and "C:SRC" fail and so keep their
// text in MoveProjectValues.
bool HasDrive(const std::string& v) { return v.size() >= 3 && v[1] == ':' && v[2] == '\\'; }

// Trailing backslashes go first, so "C:\DEMO\LCC\" gives "LCC" and not an empty name.
std::string LastComponent(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.back() == '\\') p.pop_back();
  return BaseName(p);
}

}  // namespace

std::string ProjectFileName(const std::string& folder, const std::string& project) {
  return LowerAscii(folder + "\\" + project + ".prj");
}

// Collects the text in memory and writes no file. The first value that does not fit the format
// stops the loop, and the text is then emptied, so a caller gets either a complete file or a
// problem.
ExportText ComposeProjectFile(SettingsStore& store, const std::string& project) {
  ExportText out;
  std::string key = std::string("Software\\ocm\\Vexal\\") + project;
  out.text = std::string(kProjectFileHeader) + "\n" + kProjectKeyPrefix + project + "\n";
  for (const auto& name : store.ValueNames(key)) {
    auto value = store.Get(key, name);
    if (!value) continue;
    // A line break would split the entry in two. A tab is refused only in the name, because the
    // parser cuts at the first tab and leaves later ones in the value.
    if (name.find_first_of("\t\r\n") != std::string::npos || value->find_first_of("\r\n") != std::string::npos) {
      out.problem = "The value " + name + " holds a line break and cannot be exported";
      break;
    }
    if (name.size() > kProjectFileFieldLimit || value->size() > kProjectFileFieldLimit) {
      out.problem = "The value " + name + " is longer than 799 characters and cannot be exported";
      break;
    }
    out.text += name + "\t" + *value + "\n";
  }
  if (!out.problem.empty()) out.text.clear();
  return out;
}

// Returns the path written, or nullopt when the user declines or a step fails. The name is checked
// before it becomes part of a file name and a key, and the text is composed in full before the
// file is written.
std::optional<std::string> ExportProject(ExchangeContext& c, const std::string& project, const std::string& folder) {
  if (std::string problem = ProjectNameProblem(project); !problem.empty()) {
    Tell(c.showError, problem);
    return std::nullopt;
  }
  std::string path = ProjectFileName(folder, project);
  // Without a callback to ask, an existing file is left alone.
  if (c.files.Exists(path) && (!c.askYesNo || !c.askYesNo("File " + path + " exists. Overwrite it?"))) return std::nullopt;
  if (!c.store.KeyExists(std::string("Software\\ocm\\Vexal\\") + project)) {
    Tell(c.showError, "Impossible to open project " + project);
    return std::nullopt;
  }
  ExportText made = ComposeProjectFile(c.store, project);
  if (!made.problem.empty()) {
    Tell(c.showError, made.problem + "\nImpossible to export project " + project);
    return std::nullopt;
  }
  // A true result is the error case here.
  if (c.files.WriteFileAtomic(path, made.text)) {
    Tell(c.showError, FormatMessageText(msg::kOpenForWriting, path));
    return std::nullopt;
  }
  Tell(c.showInformation, "Project " + project + " exported into file:\n" + path);
  return path;
}

// Accepts a file whole or not at all: the first bad line empties the values and sets `problem`.
// Check `problem` before using the result, since projectName may already be filled when a later
// line is refused.
ParsedProjectFile ParseProjectFile(const std::string& bytes) {
  ParsedProjectFile parsed;
  auto refuse = [&](std::string why) {
    parsed.values.clear();
    parsed.problem = std::move(why);
    return parsed;
  };
  if (bytes.size() > kMaxProjectFileSize) return refuse("This file is not a Vexal project file");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // Each line must end in a line feed, which catches a file cut off in the middle of a value. If
    // not even one line was complete, the file is reported as foreign instead.
    if (end == std::string::npos) return refuse(lines.empty() ? "This file is not a Vexal project file"
                                                              : "The last line of the project file is incomplete");
    std::string line = bytes.substr(start, end - start);
    // Dropping the carriage return lets a file saved with Windows line ends parse like the
    // exported one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != kProjectFileHeader) return refuse("This file is not a Vexal project file");
  if (lines.size() < 2) return refuse("The project file names no project key");
  const std::string& key = lines[1];
  // The key comes from the file, so it must lie under the project prefix; what follows the prefix
  // must then pass the project name check, as on export.
  if (!StartsWithNoCase(key, kProjectKeyPrefix))
    return refuse("The project file names the key " + key + "\nOnly a project under SOFTWARE\\ocm\\Vexal can be imported");
  parsed.projectName = key.substr(std::string(kProjectKeyPrefix).size());
  if (std::string problem = ProjectNameProblem(parsed.projectName); !problem.empty())
    return refuse("The project file names the key " + key + "\n" + problem);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Control characters other than the tab are refused; the message counts lines from 1, hence i
    // + 1.
    for (char ch : line)
      if (static_cast<unsigned char>(ch) < 32 && ch != '\t')
        return refuse("Line " + std::to_string(i + 1) + " of the project file holds binary data");
    // The tab is looked for first so that a name with blanks stays whole; a blank separates only
    // when the line has no tab. An empty line has neither and is refused.
    std::size_t cut = line.find('\t');
    if (cut == std::string::npos) cut = line.find(' ');
    if (cut == 0 || cut == std::string::npos) return refuse("Line " + std::to_string(i + 1) + " of the project file has no value name");
    std::string name = line.substr(0, cut), value = line.substr(cut + 1);
    if (name.size() > kProjectFileFieldLimit || value.size() > kProjectFileFieldLimit)
      return refuse("Line " + std::to_string(i + 1) + " of the project file is longer than a project value can be");
    parsed.values.emplace_back(std::move(name), std::move(value));
  }
  return parsed;
}

// Returns the values in the same order with their paths adapted to newPath. The old drive is found
// in a first pass because Includes may come before ProjectPath in the list.
std::vector<std::pair<std::string, std::string>> MoveProjectValues(
    const std::vector<std::pair<std::string, std::string>>& values, const std::string& newPath) {
  std::vector<std::pair<std::string, std::string>> moved;
  char newDrive = newPath.empty() ? 0 : newPath[0];
  char oldDrive = 0;  // from the first of ProjectPath and SourcesDir
  for (const auto& [name, value] : values)
    if (!oldDrive && !value.empty() && (EqualNoCase(name, "ProjectPath") || EqualNoCase(name, "SourcesDir")))
      oldDrive = UpperAscii(std::string(1, value[0]))[0];
  for (const auto& [name, value] : values) {
    std::string v = value;
    if (EqualNoCase(name, "ProjectPath") || EqualNoCase(name, "SourcesDir")) {
      // Both folders become the new path itself, whatever folders they named before.
      v = newPath;
    } else if (EqualNoCase(name, "MakeDir")) {
      // Keeps the last folder: "C:\OLD\LCC" moved to "D:\NEW" becomes "D:\NEW\LCC".
      v = newPath + "\\" + LastComponent(value);
    } else if (EqualNoCase(name, "Includes")) {
      v = UpperAscii(v);
      // Starts at 3 to pass over the first folder's drive, which is handled below. Moving
      // "C:\INC;C:\LIB;E:\SDK" from C to D changes the C at index 7, next to the colon at 8, and
      // leaves E alone.
      for (std::size_t i = 3; oldDrive && newDrive && i + 1 < v.size(); ++i)
        if (v[i] == ':' && v[i + 1] == '\\' && v[i - 1] == oldDrive) v[i - 1] = newDrive;
      // The first folder's drive is replaced even when it is not the old drive.
      if (newDrive && HasDrive(v)) v[0] = newDrive;
    } else if (newDrive && IsPathValue(name) && HasDrive(v)) {
      v[0] = newDrive;
    }
    moved.emplace_back(name, std::move(v));
  }
  return moved;
}

// Returns the project's name, or nullopt on an error or when no folder is chosen. The store is
// first written after the file has parsed and a folder is known, so cancelling changes nothing.
std::optional<std::string> ImportProject(ExchangeContext& c, const std::string& path) {
  std::string bytes;
  if (FileError e = c.files.ReadFile(path, bytes)) {
    Tell(c.showError, "Impossible to open " + path + "\n" + e.message);
    return std::nullopt;
  }
  ParsedProjectFile parsed = ParseProjectFile(bytes);
  if (!parsed.problem.empty()) {
    Tell(c.showError, parsed.problem);
    return std::nullopt;
  }
  std::string fileBase = BaseName(path);
  if (auto dot = fileBase.find_last_of('.'); dot != std::string::npos) fileBase.resize(dot);
  auto chosen = c.chooseDirectory ? c.chooseDirectory("Enter new path for project " + fileBase) : std::nullopt;
  if (!chosen || chosen->empty()) return std::nullopt;
  std::string newPath = UpperAscii(*chosen);
  while (newPath.size() > 3 && newPath.back() == '\\') newPath.pop_back();
  std::string key = std::string("Software\\ocm\\Vexal\\") + parsed.projectName;
  std::set<std::string> written;
  for (const auto& [name, value] : MoveProjectValues(parsed.values, newPath)) {
    if (!c.store.Set(key, name, value)) {
      Tell(c.showError, "Error " + std::to_string(c.lastErrorCode ? c.lastErrorCode() : 0) + " writing to the registry");
      return std::nullopt;
    }
    // The names are gathered here for the cleanup below, which runs only after each value has been
    // stored.
    written.insert(name);
  }
  // Imported over a project of the same name, the file's project replaces it whole: a value the
  // file does not hold (a sixth file the imported project never had) must not stay behind.
  for (const auto& name : c.store.ValueNames(key))
    if (!written.count(name)) (void)c.store.DeleteValue(key, name);
  return parsed.projectName;
}

}  // namespace vexal::project
