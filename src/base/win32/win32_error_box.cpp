// The message-box sink of the error box.
#include "base/win32/win32_error_box.h"

#include <string>

#include "base/error_box.h"
#include "base/win32/focus_return.h"

namespace vexal {
namespace {

// Shows errors in a blocking message box through one static instance, which InstallWin32ErrorBox
// registers as the sink after storing the frame handle.
class Win32ErrorBox : public ErrorSink {
 public:
  void ShowErrorBox(std::string_view caption, std::string_view text) override {
    if (frame_ && IsWindow(frame_) && IsIconic(frame_)) ShowWindow(frame_, SW_RESTORE);
    // MessageBoxA needs zero-terminated text, which a string_view does not promise, so both are
    // copied.
    const std::string captionText(caption);
    const std::string bodyText(text);
    const FocusReturn focus;
    MessageBoxA(nullptr, bodyText.c_str(), captionText.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
  }
  HWND frame_ = nullptr;
};

Win32ErrorBox g_box;

}  // namespace

void InstallWin32ErrorBox(HWND frame) {
  g_box.frame_ = frame;
  SetErrorSink(&g_box);
}

}  // namespace vexal
