// The project file (".prj"): an export of one project key that another machine can import.
//   Vexal project file. Do NOT edit
//   SOFTWARE\ocm\Vexal\<name>
//   <value name>\t<text>        one line per value, in the key's enumeration order
// Import checks the whole file before it writes anything, and writes only the project key it
// names under SOFTWARE\ocm\Vexal.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/settings_store.h"

namespace vexal::project {

inline constexpr const char* kProjectFileHeader = "Vexal project file. Do NOT edit";
inline constexpr std::size_t kProjectFileFieldLimit = 799;

struct ExchangeContext {
  SettingsStore& store;
  FileSystem& files;
  std::function<void(const std::string&)> showError;
  std::function<void(const std::string&)> showInformation;
  std::function<bool(const std::string&)> askYesNo;
  // The directory chooser for import's new location; nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& title)> chooseDirectory;
  std::function<long()> lastErrorCode;  // for "Error %d writing to the registry"
};

// "%s\\%s.prj" in `folder`, lower case.
std::string ProjectFileName(const std::string& folder, const std::string& project);

// The text of the project file, or nothing (with the reason) when a value cannot be written.
struct ExportText {
  std::string text;
  std::string problem;
};
ExportText ComposeProjectFile(SettingsStore& store, const std::string& project);

// Writes the project file into `folder`; returns its path, or nothing after telling the user.
std::optional<std::string> ExportProject(ExchangeContext& context, const std::string& project, const std::string& folder);

// A checked project file, before anything is written.
struct ParsedProjectFile {
  std::string projectName;
  std::vector<std::pair<std::string, std::string>> values;
  std::string problem;  // not empty: refused, for this reason
};
ParsedProjectFile ParseProjectFile(const std::string& bytes);

// The values moved to `newPath` (upper case; its first character is the new drive letter).
std::vector<std::pair<std::string, std::string>> MoveProjectValues(
    const std::vector<std::pair<std::string, std::string>>& values, const std::string& newPath);

// Reads `path`, asks for the new location and writes the project key. Returns the project's
// name, or nothing (having told the user) when refused or cancelled.
std::optional<std::string> ImportProject(ExchangeContext& context, const std::string& path);

}  // namespace vexal::project
