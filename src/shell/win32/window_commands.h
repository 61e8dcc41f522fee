// Window commands of the shell: "&Disposition..." (dialog 13600) puts two document windows
// side by side or one above the other.
#pragma once
#include <windows.h>

namespace vexal {

void ShowDisposition(HWND frame);

}  // namespace vexal
