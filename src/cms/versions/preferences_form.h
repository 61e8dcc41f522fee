// The dialog "CMS: Preferences": the check boxes it shows for the project's CMS options and the
// CMS folder, and the options it stores when the user accepts it.
#pragma once
#include <string>

#include "cms/ops/cms_preferences.h"

namespace vexal::cms {

struct PreferencesForm {
  bool getLock = false, getQuiet = false, getOverwrite = false;  // GetOptions
  bool putKeep = true, putQuiet = false, putLock = false;        // PutOptions
  bool readOnly = false;                                         // FileOptions
  bool useLogin = true;                                          // LockOptions
  bool caseUnsensitive = false;                                  // the inverse of UsersOptions
  std::string cmsDirectory;
};

// The boxes as `prefs` sets them; the CMS folder shown is the one in use (the default when none
// is stored).
PreferencesForm PreferencesFormFor(const CmsPreferences& prefs, const std::string& projectDirectory);

// Puts the boxes into `prefs`, keeping the bits the dialog does not show. A project that
// follows the default CMS folder keeps doing so while the user leaves it shown unchanged. False with
// `refusal` set (and `prefs` untouched) when the folder is empty or the project's folder itself.
[[nodiscard]] bool ApplyPreferencesForm(const PreferencesForm& form, const std::string& projectDirectory,
                                        CmsPreferences& prefs, std::string& refusal);

}  // namespace vexal::cms
