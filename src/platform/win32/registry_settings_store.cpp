// RegistrySettingsStore: RegOpenKeyEx, RegQueryValueEx, RegSetValueEx and friends.
#include "platform/win32/registry_settings_store.h"

#include <windows.h>

namespace vexal {
namespace {

// Closes a registry key handle when it goes out of scope.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same key twice.
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  // The open call writes straight into key_ without closing what was there, so use each KeyHandle
  // for one open only.
  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

LONG OpenKey(HKEY parent, const std::string& path, REGSAM access, KeyHandle& out) {
  return RegOpenKeyExA(parent, path.c_str(), 0, access, out.Out());
}

// Deletes `path` under `parent` with all its subkeys (RegDeleteKey only removes leaves).
LONG DeleteTree(HKEY parent, const std::string& path) {
  {
    // The inner block closes this handle before RegDeleteKeyA runs below; a deleted key lingers
    // until its last handle is closed.
    KeyHandle key;
    LONG rc = OpenKey(parent, path, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE, key);
    if (rc != ERROR_SUCCESS) return rc;
    for (;;) {
      char name[256];
      // The call overwrites length with the name's length, so it is set back to the full buffer on
      // each pass.
      DWORD length = sizeof name;
      // Always the first subkey: the previous one has just been deleted.
      rc = RegEnumKeyExA(key.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (rc == ERROR_NO_MORE_ITEMS) break;
      if (rc != ERROR_SUCCESS) return rc;
      // Goes down to the leaves first: for A holding B and C, B goes, then C, then A. The first
      // failure stops everything, and keys deleted by then stay deleted.
      rc = DeleteTree(key.get(), std::string(name, length));
      if (rc != ERROR_SUCCESS) return rc;
    }
  }
  return RegDeleteKeyA(parent, path.c_str());
}

}  // namespace

// Joins without a stray backslash when either part is empty: base "Test" and key "App" give
// "Test\App", an empty key gives "Test".
std::string RegistrySettingsStore::Path(const std::string& key) const {
  if (base_.empty()) return key;
  return key.empty() ? base_ : base_ + "\\" + key;
}

std::optional<std::string> RegistrySettingsStore::Get(const std::string& key, const std::string& name) {
  KeyHandle handle;
  LONG rc = OpenKey(HKEY_CURRENT_USER, Path(key), KEY_QUERY_VALUE, handle);
  if (rc != ERROR_SUCCESS) {
    lastError_ = rc;
    return std::nullopt;
  }
  std::string buffer;
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer this call reports only the type and the size in bytes.
  rc = RegQueryValueExA(handle.get(), name.c_str(), nullptr, &type, nullptr, &size);
  // The value may grow between the two calls: ask again with the size now reported.
  for (int attempt = 0; rc == ERROR_SUCCESS && attempt < 8; ++attempt) {
    // A value of another type counts as missing, not as a failure, so lastError_ keeps its earlier
    // code.
    if (type != REG_SZ) return std::nullopt;
    // "abc" stored with its zero has size 4: the buffer gets 5 bytes, 4 are filled, and cutting at
    // the zero leaves "abc". The extra byte also keeps the buffer from being empty when size is 0.
    buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
    DWORD got = size;
    rc = RegQueryValueExA(handle.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (rc == ERROR_MORE_DATA) {
      size = got;
      // ERROR_MORE_DATA has put the size needed into got. Clearing rc lets the loop go round
      // again, for at most eight tries.
      rc = ERROR_SUCCESS;
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    if (type != REG_SZ) return std::nullopt;
    buffer.resize(got);
    // The stored text may or may not carry its terminating zero.
    auto zero = buffer.find('\0');
    if (zero != std::string::npos) buffer.resize(zero);
    return buffer;
  }
  if (rc != ERROR_SUCCESS) lastError_ = rc;
  return std::nullopt;
}

bool RegistrySettingsStore::Set(const std::string& key, const std::string& name, const std::string& value) {
  KeyHandle handle;
  // Opens the key when it exists and otherwise creates it, with any missing parents.
  LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, Path(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                            nullptr, handle.Out(), nullptr);
  if (rc == ERROR_SUCCESS)
    rc = RegSetValueExA(handle.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1));
  if (rc != ERROR_SUCCESS) lastError_ = rc;
  return rc == ERROR_SUCCESS;
}

bool RegistrySettingsStore::DeleteValue(const std::string& key, const std::string& name) {
  KeyHandle handle;
  LONG rc = OpenKey(HKEY_CURRENT_USER, Path(key), KEY_SET_VALUE, handle);
  // A missing key or value also gives false, with its code in lastError_.
  if (rc == ERROR_SUCCESS) rc = RegDeleteValueA(handle.get(), name.c_str());
  if (rc != ERROR_SUCCESS) lastError_ = rc;
  return rc == ERROR_SUCCESS;
}

bool RegistrySettingsStore::DeleteKey(const std::string& key) {
  if (key.empty()) return false;  // never the whole of HKEY_CURRENT_USER
  // The check above refuses an empty key even when base_ is set, so the base key itself cannot be
  // deleted through this call.
  LONG rc = DeleteTree(HKEY_CURRENT_USER, Path(key));
  if (rc != ERROR_SUCCESS) lastError_ = rc;
  return rc == ERROR_SUCCESS;
}

bool RegistrySettingsStore::KeyExists(const std::string& key) {
  KeyHandle handle;
  // A failed open is an ordinary answer here, so lastError_ is left alone.
  return OpenKey(HKEY_CURRENT_USER, Path(key), KEY_QUERY_VALUE, handle) == ERROR_SUCCESS;
}

std::vector<std::string> RegistrySettingsStore::Subkeys(const std::string& key) {
  std::vector<std::string> names;
  KeyHandle handle;
  LONG rc = OpenKey(HKEY_CURRENT_USER, Path(key), KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, handle);
  if (rc != ERROR_SUCCESS) {
    lastError_ = rc;
    return names;
  }
  for (DWORD index = 0;; ++index) {
    char name[256];  // key names are at most 255 characters
    DWORD length = sizeof name;
    rc = RegEnumKeyExA(handle.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // Running out of subkeys is the normal end of the loop, so rc is not kept as an error.
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

std::vector<std::string> RegistrySettingsStore::ValueNames(const std::string& key) {
  std::vector<std::string> names;
  KeyHandle handle;
  LONG rc = OpenKey(HKEY_CURRENT_USER, Path(key), KEY_QUERY_VALUE, handle);
  if (rc != ERROR_SUCCESS) {
    lastError_ = rc;
    return names;
  }
  DWORD longest = 0;
  RegQueryInfoKeyA(handle.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                   nullptr, nullptr);
  // The longest length leaves out the terminating zero, which RegEnumValueA needs room for.
  std::string name(static_cast<std::size_t>(longest) + 2, '\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    rc = RegEnumValueA(handle.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_MORE_DATA) {
      name.assign(name.size() * 2, '\0');
      // Undoes the loop's ++index so the same value is read again with the larger buffer. At index
      // 0 the unsigned number wraps round and the increment brings it back to 0.
      --index;
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    names.emplace_back(name.data(), length);
  }
  return names;
}

}  // namespace vexal
