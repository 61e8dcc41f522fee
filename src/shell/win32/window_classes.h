// The program's window classes, registered at start-up in a fixed order.
#pragma once
#include <windows.h>

namespace vexal {

// False when a class could not be registered: start-up then ends before the frame exists.
bool RegisterWindowClasses(HINSTANCE instance);

LRESULT CALLBACK FrameProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DocumentProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PopupProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace vexal
