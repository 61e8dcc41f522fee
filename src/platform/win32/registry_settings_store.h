// The settings store over the registry of the current user (HKEY_CURRENT_USER): values are
// REG_SZ texts of any length; other value types read as missing.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"

namespace vexal {

class RegistrySettingsStore : public SettingsStore {
 public:
  RegistrySettingsStore() = default;
  // Every key path is taken under `base` (a key of HKEY_CURRENT_USER), so tests can keep a
  // whole settings tree apart from the real one.
  explicit RegistrySettingsStore(std::string base) : base_(std::move(base)) {}

  std::optional<std::string> Get(const std::string& key, const std::string& name) override;
  bool Set(const std::string& key, const std::string& name, const std::string& value) override;
  bool DeleteValue(const std::string& key, const std::string& name) override;
  bool DeleteKey(const std::string& key) override;
  bool KeyExists(const std::string& key) override;
  std::vector<std::string> Subkeys(const std::string& key) override;
  std::vector<std::string> ValueNames(const std::string& key) override;

  // The system error code of the last operation that failed (0 when none has).
  long LastError() const { return lastError_; }

 private:
  std::string Path(const std::string& key) const;

  std::string base_;
  long lastError_ = 0;
};

}  // namespace vexal
