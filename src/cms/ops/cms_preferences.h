// The CMS preferences kept with a project in the settings store, and the login they lead to.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/settings_store.h"

namespace vexal::cms {

struct CmsPreferences {
  int getOptions = 0;     // 0x02 lock always, 0x08 no messages, 0x20 overwrite existing files
  int putOptions = 0x04;  // 0x04 keep source, 0x08 no messages, 0x20 lock always
  int fileOptions = 0;    // 0x01 every CMS file rewritten is made read-only
  int lockOptions = 1;    // 0x01 take the login from the system, ask when it gives none
  int usersOptions = 1;   // kept for the preferences dialog; no operation reads it
  std::string cmsDirectory;  // empty: the project folder followed by "\CMS"
};

// Reads the values under `key` (missing or unreadable ones keep their defaults).
CmsPreferences LoadCmsPreferences(SettingsStore& store, const std::string& key);
// Returns false when the store refused a value.
bool SaveCmsPreferences(SettingsStore& store, const std::string& key, const CmsPreferences& prefs);

// The CMS folder of a project: the preference, or the project folder and "\CMS".
std::string CmsDirectoryFor(const CmsPreferences& prefs, const std::string& projectDirectory);

struct LoginResult {
  std::string login;
  std::string error;  // "User name empty?" when the answer was empty
};
// The login for one operation. `askName` shows the dialog "CMS login" ("Your name?") and
// returns nothing when cancelled.
LoginResult ResolveLogin(Environment& env, const CmsPreferences& prefs,
                         const std::function<std::optional<std::string>()>& askName);

}  // namespace vexal::cms
