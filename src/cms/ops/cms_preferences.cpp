// CMS preferences and the login; see cms_preferences.h.
#include "cms/ops/cms_preferences.h"

#include <cstdlib>

namespace vexal::cms {

namespace {

// Turns stored text values into preferences and back, and derives a CMS folder and a login from
// them. Loading starts from the struct's defaults and passes each number's default as its
// fallback, so a value that is absent, empty, not decimal or outside 0 to 65535 changes nothing;
// "12x" stops at the x and falls back. The folder and the login are computed from the preferences
// passed in, and no state is kept between calls.
int ReadNumber(SettingsStore& store, const std::string& key, const char* name, int fallback) {
  std::optional<std::string> v = store.Get(key, name);
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v->c_str(), &end, 10);
  if (*end != '\0' || n < 0 || n > 0xffff) return fallback;
  return static_cast<int>(n);
}

}  // namespace

CmsPreferences LoadCmsPreferences(SettingsStore& store, const std::string& key) {
  CmsPreferences p;
  p.getOptions = ReadNumber(store, key, "GetOptions", p.getOptions);
  p.putOptions = ReadNumber(store, key, "PutOptions", p.putOptions);
  p.fileOptions = ReadNumber(store, key, "FileOptions", p.fileOptions);
  p.lockOptions = ReadNumber(store, key, "LockOptions", p.lockOptions);
  p.usersOptions = ReadNumber(store, key, "UsersOptions", p.usersOptions);
  p.cmsDirectory = store.Get(key, "CmsDirectory").value_or("");
  return p;
}

bool SaveCmsPreferences(SettingsStore& store, const std::string& key, const CmsPreferences& p) {
  bool ok = store.Set(key, "GetOptions", std::to_string(p.getOptions));
  // The store call stands to the left of && so that the remaining values are still written after
  // one has been refused.
  ok = store.Set(key, "PutOptions", std::to_string(p.putOptions)) && ok;
  ok = store.Set(key, "FileOptions", std::to_string(p.fileOptions)) && ok;
  ok = store.Set(key, "LockOptions", std::to_string(p.lockOptions)) && ok;
  ok = store.Set(key, "UsersOptions", std::to_string(p.usersOptions)) && ok;
  ok = store.Set(key, "CmsDirectory", p.cmsDirectory) && ok;
  return ok;
}

std::string CmsDirectoryFor(const CmsPreferences& prefs, const std::string& projectDirectory) {
  if (!prefs.cmsDirectory.empty()) return prefs.cmsDirectory;
  return projectDirectory + "\\CMS";
}

LoginResult ResolveLogin(Environment& env, const CmsPreferences& prefs,
                         const std::function<std::optional<std::string>()>& askName) {
  LoginResult r;
  std::string name = env.UserName();
  // With bit 0x01 clear the user is not asked: the system name is cut to 48 characters, and an
  // empty one is an error.
  if (!(prefs.lockOptions & 0x01)) {
    r.login = name.substr(0, 48);
    if (r.login.empty()) r.error = "User name empty?";
    return r;
  }
  if (name.size() > 49) name.resize(49);
  // A cancelled dialog leaves the name empty and ends in the same error as an empty answer.
  if (name.empty() && askName) {
    std::optional<std::string> answer = askName();
    if (answer) name = *answer;
  }
  if (name.empty()) r.error = "User name empty?";
  r.login = name;
  return r;
}

}  // namespace vexal::cms
