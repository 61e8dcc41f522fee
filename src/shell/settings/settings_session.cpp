// Opening the keys and reading and writing values of the current key.
#include "shell/settings/settings_session.h"

#include "base/error_box.h"
#include "shell/settings/compiler_root.h"
#include "shell/settings/settings_codecs.h"

namespace vexal {

// Keeps one current key in front of the store: OpenSettingsKey chooses it, and until that succeeds
// reads give nothing or their fallback and writes fail. Integers are stored as text, so the
// integer calls go through the string ones and share their checks. A failed write, even on a
// closed session, shows an error box, with code 0 when no lastErrorCode callback is set.
void ReportRegistryWriteError(SettingsContext& context) {
  long code = context.lastErrorCode ? context.lastErrorCode() : 0;
  ShowError("Error " + std::to_string(code) + " writing to the registry");
}

bool SettingsSession::OpenSettingsKey(const std::string& project, bool rootOnly) {
  // Cleared first, so a failed reopening leaves the session closed.
  open_ = false;
  SettingsStore& store = context_.store;
  if (!store.KeyExists(kSoftwareKey)) return false;
  if (!store.KeyExists(kOcmKey)) {
    auto root = FindCompilerRoot(context_);
    if (!root || !WriteCompilerKeys(context_, *root)) return false;
  }
  // A value-less key cannot be created through the store; the first write creates it.
  key_ = kRootKey;
  if (!rootOnly) {
    // A backslash would make the name address a deeper key.
    if (project.empty() || project.find('\\') != std::string::npos) return false;
    key_ += "\\" + project;
  }
  open_ = true;
  return true;
}

std::optional<std::string> SettingsSession::ReadSettingString(const std::string& name, std::size_t limit) {
  if (!open_) return std::nullopt;
  auto value = context_.store.Get(key_, name);
  if (!value || value->size() > limit) return std::nullopt;
  return value;
}

std::string SettingsSession::ReadText(const std::string& name, std::size_t limit) {
  return ReadSettingString(name, limit).value_or(std::string());
}

// The fallback covers only a missing value or one over 64 characters; other text goes to
// ParseSettingInt, whatever it holds.
std::int32_t SettingsSession::ReadSettingInt(const std::string& name, std::int32_t fallback) {
  auto value = ReadSettingString(name, 64);
  return value ? ParseSettingInt(*value) : fallback;
}

bool SettingsSession::WriteSettingString(const std::string& name, std::string_view text) {
  if (open_ && context_.store.Set(key_, name, std::string(text))) return true;
  ReportRegistryWriteError(context_);
  return false;
}

bool SettingsSession::WriteSettingInt(const std::string& name, std::int32_t value) {
  return WriteSettingString(name, FormatSettingInt(value));
}

bool SettingsSession::DeleteValue(const std::string& name) { return open_ && context_.store.DeleteValue(key_, name); }

}  // namespace vexal
