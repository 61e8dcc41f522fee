// The identification stamp of the current C source (command 1182): the dialog "Module
// identification" puts the line "static char *_CMSID = ..." into the document, over an earlier
// one, or takes it out again.
#pragma once
#include <windows.h>

namespace vexal::cms::win32 {

void IdentifyModule(HWND owner);

}  // namespace vexal::cms::win32
