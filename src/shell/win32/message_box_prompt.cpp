/*
 * Shows messages and questions as task-modal boxes and turns the button pressed into an Answer.
 * Text arrives as a string_view, which need not end in a zero, so it is copied into a string
 * before Windows sees it.
 */
#include "shell/win32/message_box_prompt.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <windows.h>

#include <string>

#include "base/error_box.h"
#include "base/win32/focus_return.h"
#include "shell/win32/app_record.h"

namespace vexal {

namespace {
// A frame not yet created or already destroyed gives null, and the box then appears without an
// owner.
HWND Owner() {
  HWND frame = App().frame;
  return frame && IsWindow(frame) ? frame : nullptr;
}
}  // namespace

void MessageBoxPrompt::ShowError(std::string_view text) { vexal::ShowError(text); }

void MessageBoxPrompt::ShowInfo(std::string_view text) {
  std::string shown(text);
  // Lives until the function ends, so its destructor runs after the box has closed.
  const FocusReturn focus;
  MessageBoxA(Owner(), shown.c_str(), GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

Answer MessageBoxPrompt::Ask(std::string_view text, Buttons buttons) {
  std::string shown(text);
  UINT style = MB_ICONQUESTION | MB_TASKMODAL;
  switch (buttons) {
    case Buttons::Ok: style |= MB_OK; break;
    case Buttons::YesNo: style |= MB_YESNO; break;
    case Buttons::YesNoCancel: style |= MB_YESNOCANCEL; break;
    case Buttons::OkCancel: style |= MB_OKCANCEL; break;
  }
  const FocusReturn focus;
  switch (MessageBoxA(Owner(), shown.c_str(), GetMessageText(msg::kInformationCaption).c_str(), style)) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    case IDOK: return Answer::Ok;
    // Covers IDCANCEL and also the 0 that MessageBoxA returns on failure.
    default: return Answer::Cancel;
  }
}

}  // namespace vexal
