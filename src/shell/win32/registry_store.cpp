// The registry as the settings store: REG_SZ values under HKEY_CURRENT_USER.
#include "shell/win32/registry_store.h"

#include <windows.h>

#include <vector>

namespace vexal {

namespace {

// Keeps no key open between calls: each method opens the key with just the access it needs and
// closes it before returning.
class RegistryStore : public SettingsStore {
 public:
  // Gives nothing when the key or value is missing, or when the value is of another type than
  // REG_SZ.
  std::optional<std::string> Get(const std::string& key, const std::string& name) override {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::string> result;
    // The first query passes no buffer and only learns the type and size; the second reads the
    // data.
    if (RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
      std::vector<char> buf(size + 1, 0);
      DWORD got = size;
      if (RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got) ==
          ERROR_SUCCESS) {
        // Stored strings usually include their final zero, though the registry does not insist on
        // it. strnlen stops at the first zero or after the bytes read, so "abc" comes out as three
        // characters either way.
        result = std::string(buf.data(), strnlen(buf.data(), got));
      }
    }
    RegCloseKey(k);
    return result;
  }
  // Creates the key when it does not exist yet.
  bool Set(const std::string& key, const std::string& name, const std::string& value) override {
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
      return false;
    LONG r = RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
  }
  bool DeleteValue(const std::string& key, const std::string& name) override {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return false;
    LONG r = RegDeleteValueA(k, name.c_str());
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
  }
  // RegDeleteKeyA refuses a key that still has subkeys, so the children go first, depth first.
  // Subkeys returns a finished list with its handle closed, so the deletions do not disturb the
  // enumeration. Only the result for the key itself is returned.
  bool DeleteKey(const std::string& key) override {
    for (const auto& sub : Subkeys(key)) DeleteKey(key + "\\" + sub);
    return RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS;
  }
  bool KeyExists(const std::string& key) override {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
  }
  // A key that cannot be opened gives an empty list, the same as one without subkeys.
  std::vector<std::string> Subkeys(const std::string& key) override {
    std::vector<std::string> names;
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return names;
    // Key names have at most 255 characters, plus the zero.
    char name[256];
    for (DWORD i = 0;; ++i) {
      // The call overwrites len with the length of the name found, so the full buffer size is set
      // again each time.
      DWORD len = sizeof name;
      if (RegEnumKeyExA(k, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, len);
    }
    RegCloseKey(k);
    return names;
  }
  std::vector<std::string> ValueNames(const std::string& key) override {
    std::vector<std::string> names;
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return names;
    // Value names may be far longer than key names, up to 16383 characters.
    char name[16384];
    for (DWORD i = 0;; ++i) {
      DWORD len = sizeof name;
      if (RegEnumValueA(k, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, len);
    }
    RegCloseKey(k);
    return names;
  }
};

}  // namespace

std::unique_ptr<SettingsStore> MakeRegistryStore() { return std::make_unique<RegistryStore>(); }

}  // namespace vexal
