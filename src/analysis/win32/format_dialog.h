// "Vexal C formatter" (dialog 600): the formatter's request as the user sets it.
#pragma once
#include <windows.h>

#include "analysis/commands/reformat_command.h"

namespace vexal::win32 {

// False when cancelled. OK is refused (the dialog stays) while a size is not a number, the
// right margin is under 10, or file output has no output name.
[[nodiscard]] bool AskFormatOptions(HINSTANCE instance, HWND owner, analysis::FormatRequest& request);

}  // namespace vexal::win32
