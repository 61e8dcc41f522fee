// In-memory settings store for tests and for tools that run without the registry.
#include "platform/settings_store.h"

#include <algorithm>
#include <cctype>

namespace vexal {

namespace {
// Holds registry-like keys in one flat map, where the folded full path of a key leads to its
// spelling and its values. Lookups fold the path and the value name to lower case without trailing
// backslashes, so different spellings meet in one entry. The original spelling is stored beside it
// for the listing methods. Parents and children are linked only by path prefix, which Set,
// DeleteKey and Subkeys rely on.
std::string Fold(const std::string& s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}
}  // namespace

std::optional<std::string> MemorySettingsStore::Get(const std::string& key, const std::string& name) {
  auto k = keys_.find(Fold(key));
  if (k == keys_.end()) return std::nullopt;
  auto v = k->second.values.find(Fold(name));
  if (v == k->second.values.end()) return std::nullopt;
  // Each entry pairs the name as it was spelled with its value; the value is the second part.
  return v->second.second;
}

bool MemorySettingsStore::Set(const std::string& key, const std::string& name, const std::string& value) {
  // Refuses before anything changes, so a failed write does not leave new keys behind.
  if (failWrites) return false;
  // Creating a key creates its parents, as RegCreateKeyEx does.
  std::string path = key;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // For "Software\App\View" the passes create "Software", then "Software\App", then the whole
  // path.
  for (size_t pos = 0;;) {
    size_t next = path.find('\\', pos);
    std::string prefix = path.substr(0, next);
    auto& k = keys_[Fold(prefix)];
    // The first spelling of a key stays; later writes with other capitals do not rename it.
    if (k.name.empty()) k.name = prefix;
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  // Here the latest spelling wins: setting a value again replaces its stored name as well.
  keys_[Fold(path)].values[Fold(name)] = {name, value};
  return true;
}

bool MemorySettingsStore::DeleteValue(const std::string& key, const std::string& name) {
  auto k = keys_.find(Fold(key));
  if (k == keys_.end()) return false;
  return k->second.values.erase(Fold(name)) > 0;
}

bool MemorySettingsStore::DeleteKey(const std::string& key) {
  std::string folded = Fold(key);
  bool any = false;
  for (auto it = keys_.begin(); it != keys_.end();) {
    // The added backslash limits the match to real subkeys: deleting "a\b" also removes "a\b\c"
    // but keeps "a\bc".
    if (it->first == folded || it->first.rfind(folded + "\\", 0) == 0) {
      it = keys_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

bool MemorySettingsStore::KeyExists(const std::string& key) { return keys_.count(Fold(key)) > 0; }

std::vector<std::string> MemorySettingsStore::Subkeys(const std::string& key) {
  std::string prefix = Fold(key) + "\\";
  std::vector<std::string> result;
  for (const auto& [folded, k] : keys_) {
    if (folded.rfind(prefix, 0) != 0) continue;
    std::string rest = folded.substr(prefix.size());
    // Anything with a further backslash is a deeper descendant, not a direct subkey.
    if (rest.empty() || rest.find('\\') != std::string::npos) continue;
    // Folding changes case but not length here, so the same number of characters from the end of
    // the stored name gives the original spelling: "app" takes 3 characters from "Software\App"
    // and returns "App".
    result.push_back(k.name.substr(k.name.size() - rest.size()));
  }
  return result;
}

std::vector<std::string> MemorySettingsStore::ValueNames(const std::string& key) {
  std::vector<std::string> result;
  auto k = keys_.find(Fold(key));
  if (k == keys_.end()) return result;
  for (const auto& [folded, v] : k->second.values) result.push_back(v.first);
  return result;
}

}  // namespace vexal
