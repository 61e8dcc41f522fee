// The settings as the running program holds them: loaded once at start-up, saved at the end.
#pragma once
#include "shell/settings/settings_records.h"

namespace vexal {

AppSettings& Settings();

}  // namespace vexal
