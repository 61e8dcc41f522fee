// The Windows error box: a task-modal message box with the error icon that comes to the
// foreground, after restoring the frame when it is minimised. Install it once the frame
// exists (and call it again with a null frame when the frame goes away).
#pragma once
#include <windows.h>

namespace vexal {

// Routes ShowError, ShowMessageNumber and ShowInternalError to the message box, restoring
// `frame` first when it is minimised (`frame` may be null before the frame exists).
void InstallWin32ErrorBox(HWND frame);

}  // namespace vexal
