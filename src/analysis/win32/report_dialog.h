// "Printed report": the options of the functions report, as an options word and a file name.
#pragma once
#include <windows.h>

#include "analysis/commands/analysis_commands.h"

namespace vexal::win32 {

// False when the user cancels.
[[nodiscard]] bool AskReportOptions(HINSTANCE instance, HWND owner, analysis::AuditRequest& request);

}  // namespace vexal::win32
