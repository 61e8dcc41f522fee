// The keys of the settings and the one "current key" every read and write addresses: opening
// checks that HKEY_CURRENT_USER\Software exists, runs the first-run search for the compiler
// root when Software\ocm is missing, and makes the root key or a project key current.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/settings_store.h"

namespace vexal {

inline constexpr const char* kSoftwareKey = "Software";
inline constexpr const char* kOcmKey = "Software\\ocm";
inline constexpr const char* kRootKey = "Software\\ocm\\Vexal";
inline constexpr const char* kCompilerKey = "Software\\ocm\\Compiler";
inline constexpr const char* kLinkerKey = "Software\\ocm\\ocmlnk";

// The longest text a value may hold; longer values (garbage) read as missing.
inline constexpr std::size_t kSettingTextLimit = 32767;

// What the settings operations need from the rest of the program.
struct SettingsContext {
  SettingsStore& store;
  FileSystem& files;
  // Asks the user for a folder (title, file filter); nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& title, const std::string& filter)> chooseDirectory;
  std::string commandLine;        // the program's command line; its first word is the program's path
  std::string currentDirectory;   // the working directory at start-up
  // The save-settings switch: while it is off (a secondary instance, files named on the command
  // line, "/w") no save operation writes anything.
  bool saveSettings = true;
  // The system's code for the last failed write, for "Error %d writing to the registry".
  std::function<long()> lastErrorCode;
};

// One open-close span of the keys. Reads and writes go to the current key.
class SettingsSession {
 public:
  explicit SettingsSession(SettingsContext& context) : context_(context) {}

  // Opens the root key, then (unless rootOnly) the project key `project`.
  bool OpenSettingsKey(const std::string& project, bool rootOnly);
  void CloseSettingsKeys() { open_ = false; }
  bool IsOpen() const { return open_; }
  const std::string& CurrentKey() const { return key_; }

  // The text of `name` when it exists and is at most `limit` characters.
  std::optional<std::string> ReadSettingString(const std::string& name, std::size_t limit = kSettingTextLimit);
  // The text, or empty when missing.
  std::string ReadText(const std::string& name, std::size_t limit = kSettingTextLimit);
  std::int32_t ReadSettingInt(const std::string& name, std::int32_t fallback);
  // Shows "Error %d writing to the registry" and returns false when the store refuses.
  bool WriteSettingString(const std::string& name, std::string_view text);
  bool WriteSettingInt(const std::string& name, std::int32_t value);
  bool DeleteValue(const std::string& name);

  SettingsContext& context() { return context_; }

 private:
  SettingsContext& context_;
  std::string key_;
  bool open_ = false;
};

// Shows "Error %d writing to the registry" with the store's last error code.
void ReportRegistryWriteError(SettingsContext& context);

}  // namespace vexal
