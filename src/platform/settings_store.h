// The settings store: keys holding REG_SZ values, as the registry holds them under
// HKEY_CURRENT_USER. Key paths are relative to HKEY_CURRENT_USER and use backslashes
// ("Software\\ocm\\Vexal"). The Win32 layer uses the real registry; tests use MemorySettingsStore.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vexal {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value's text whatever its length; nothing when the key or value is missing or is not text.
  virtual std::optional<std::string> Get(const std::string& key, const std::string& name) = 0;
  // Creates the key when needed. Returns false when the store refused.
  virtual bool Set(const std::string& key, const std::string& name, const std::string& value) = 0;
  virtual bool DeleteValue(const std::string& key, const std::string& name) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;  // with its subkeys
  virtual bool KeyExists(const std::string& key) = 0;
  virtual std::vector<std::string> Subkeys(const std::string& key) = 0;
  virtual std::vector<std::string> ValueNames(const std::string& key) = 0;
};

// Keys are compared without regard to case, as the registry does.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> Get(const std::string& key, const std::string& name) override;
  bool Set(const std::string& key, const std::string& name, const std::string& value) override;
  bool DeleteValue(const std::string& key, const std::string& name) override;
  bool DeleteKey(const std::string& key) override;
  bool KeyExists(const std::string& key) override;
  std::vector<std::string> Subkeys(const std::string& key) override;
  std::vector<std::string> ValueNames(const std::string& key) override;

  bool failWrites = false;  // makes every Set fail, to test what a refusing store does

 private:
  struct Key {
    std::string name;
    std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> (name, text)
  };
  std::map<std::string, Key> keys_;  // folded path -> key
};

}  // namespace vexal
