// Gives the keyboard focus back after a message box. A task-modal box disables the program's
// windows while it is up and leaves the focus nowhere when it closes, so the keys the user types
// next would be lost until a click: the window that had the focus before the box gets it again.
#pragma once
#include <windows.h>

namespace vexal {

class FocusReturn {
 public:
  FocusReturn() : window_(GetFocus()) {}
  ~FocusReturn() {
    if (window_ && IsWindow(window_) && IsWindowVisible(window_) && IsWindowEnabled(window_) && GetFocus() != window_)
      SetFocus(window_);
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  HWND window_;
};

}  // namespace vexal
