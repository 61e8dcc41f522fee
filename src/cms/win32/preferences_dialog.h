// The dialog "CMS: Preferences" (command 1230): the open project's CMS options and folder,
// stored with the project's data when the user accepts them.
#pragma once
#include <windows.h>

namespace vexal::cms::win32 {

void ShowCmsPreferences(HWND owner);

}  // namespace vexal::cms::win32
