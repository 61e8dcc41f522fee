// Loading every setting at start-up and saving them all at exit, in the fixed orders the
// stored key expects. Values outside their range keep the current value, so a damaged
// registry gives defaults and never a crash.
#pragma once
#include "shell/settings/settings_records.h"
#include "shell/settings/settings_session.h"

namespace vexal {

enum class SaveResult {
  Saved,
  Refused,   // the save-settings switch is off (for example a secondary instance): nothing written
  Failed,    // keys could not be opened or a write failed (already reported)
};

// Start-up: fills `settings`, whose fields hold the built-in defaults (and the built-in
// languages and command-key table) on entry. Ends with the current project's state when
// one is named. False when the keys cannot be opened; `settings` then keeps its defaults.
bool LoadAllSettings(SettingsContext& context, AppSettings& settings);

// Exit: writes the whole store. `settings.openWindows`, `settings.frame` and
// `settings.paths.currentFile` must describe the frame at this moment; the frame rectangle is
// also copied into the open project's state.
SaveResult SaveAllSettings(SettingsContext& context, AppSettings& settings);

}  // namespace vexal
