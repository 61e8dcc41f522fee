// The dialog procedure of every configuration page and the control helpers.
#include "project/win32/config_page_support.h"

#include <commctrl.h>

#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"

namespace vexal::project::win32 {
namespace {

// Routes the messages of a property sheet page to that page's handlers and wraps access to its
// controls. WM_INITDIALOG stores the PageContext pointer from the page's lParam in the dialog's
// user slot and later messages fetch it from there, so the context, its session and its handlers
// must outlive the sheet. The yes or no of a handler's apply is turned into the result code that
// the notification expects. Report gives an apply handler the false that keeps the sheet on the
// page.
constexpr std::size_t kFieldCapacity = 2048;

PageContext* ContextOf(HWND page) { return reinterpret_cast<PageContext*>(GetWindowLongPtrA(page, DWLP_USER)); }

INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    auto* context = reinterpret_cast<PageContext*>(reinterpret_cast<PROPSHEETPAGEA*>(lp)->lParam);
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    context->handlers->init(page, *context->session);
    return TRUE;
  }
  PageContext* context = ContextOf(page);
  // A dialog gets messages such as WM_SETFONT before WM_INITDIALOG, when the slot is still null,
  // so these go to the default handling.
  if (!context) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (context->handlers->command)
        context->handlers->command(page, *context->session, LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_DRAWITEM:
      if (!context->handlers->drawItem) return FALSE;
      context->handlers->drawItem(page, *context->session, *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (header->code == PSN_APPLY) {
        const bool taken = context->handlers->apply(page, *context->session);
        // A notification's answer travels in DWLP_MSGRESULT; the TRUE returned afterwards only
        // says that the message was handled.
        SetWindowLongPtrA(page, DWLP_MSGRESULT, taken ? PSNRET_NOERROR : PSNRET_INVALID);
        return TRUE;
      }
      // A wizard sends no PSN_APPLY: each page is taken when the user leaves it forward.
      if (header->code == PSN_WIZNEXT || header->code == PSN_WIZFINISH) {
        const bool taken = context->handlers->apply(page, *context->session);
        // The two wizard notifications refuse differently: -1 holds the page on Next, while TRUE
        // stops Finish. Zero lets either proceed.
        SetWindowLongPtrA(page, DWLP_MSGRESULT, taken ? 0 : (header->code == PSN_WIZNEXT ? -1 : TRUE));
        return TRUE;
      }
      if (header->code == PSN_SETACTIVE && context->session->wizard) {
        const DWORD buttons = context->id == config::PageId::Compiler ? PSWIZB_NEXT
                              : context->id == config::PageId::Linker ? (PSWIZB_BACK | PSWIZB_NEXT)
                                                                      : (PSWIZB_BACK | PSWIZB_FINISH);
        PropSheet_SetWizButtons(GetParent(page), buttons);
        SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

DLGPROC ConfigPageProcedure() { return vexal::win32::GuardedDialogProc<PageProcedure>; }

std::string FieldText(HWND page, int control) {
  // The capacity includes the terminating null, so at most 2047 characters are read. The count
  // returned leaves the null out; an empty field gives an empty string.
  std::string text(kFieldCapacity, '\0');
  const int n = GetDlgItemTextA(page, control, text.data(), static_cast<int>(text.size()));
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

void SetField(HWND page, int control, const std::string& text) { SetDlgItemTextA(page, control, text.c_str()); }
bool Checked(HWND page, int control) { return IsDlgButtonChecked(page, control) == BST_CHECKED; }
void SetChecked(HWND page, int control, bool on) { CheckDlgButton(page, control, on ? BST_CHECKED : BST_UNCHECKED); }
void Enable(HWND page, int control, bool on) { EnableWindow(GetDlgItem(page, control), on ? TRUE : FALSE); }

bool Report(HWND page, const config::PageVerdict& verdict) {
  if (verdict.accepted()) return true;
  App().prompt->ShowError(verdict.message);
  // A focus of zero means that the verdict names no control.
  if (verdict.focus) SetFocus(GetDlgItem(page, verdict.focus));
  return false;
}

}  // namespace vexal::project::win32
