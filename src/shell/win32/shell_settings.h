// The settings as the running program holds them: loaded once at start-up, saved at the end.
#pragma once
#include "shell/settings/settings_records.h"
#include "shell/settings/settings_session.h"

namespace vexal {

AppSettings& Settings();
// The store, the files and the switches the settings operations work with right now.
SettingsContext CurrentSettingsContext();

}  // namespace vexal
