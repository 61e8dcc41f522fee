// The "Book marks" dialog; see bookmark_dialog.h.
#include "editor/win32/bookmark_dialog.h"

#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {

namespace {

// Shows a modal list box and turns the user's pick into an index into the caller's lines.
// ChooseBookmarkLine keeps the ListData on its own stack and passes its address as the dialog's
// creation parameter; the procedure stores that pointer in the dialog and writes the pick through
// it. This works because DialogBoxParamA returns only after the dialog has ended.
struct ListData {
  const std::vector<std::string>* lines;
  int chosen = -1;
};

INT_PTR CALLBACK BookmarkDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<ListData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      data = reinterpret_cast<ListData*>(lp);
      HWND list = GetDlgItem(dialog, IDC_BOOKMARK_LIST);
      // The list box position is later used directly as the index into lines, so the list box has
      // to keep the order of insertion.
      for (const std::string& line : *data->lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      SendMessageA(list, LB_SETCURSEL, 0, 0);
      SetFocus(list);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      const bool doubleClick = id == IDC_BOOKMARK_LIST && HIWORD(wp) == LBN_DBLCLK;
      if (id == IDOK || doubleClick) {
        const LRESULT sel = SendDlgItemMessageA(dialog, IDC_BOOKMARK_LIST, LB_GETCURSEL, 0, 0);
        // With no line selected, Enter or Ok counts as handled but leaves the dialog open.
        if (sel == LB_ERR) return TRUE;
        data->chosen = static_cast<int>(sel);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::size_t> ChooseBookmarkLine(HINSTANCE instance, HWND owner, const std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  ListData data{&lines};
  const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BOOKMARKS), owner,
                                         GuardedDialogProc<BookmarkDialogProc>, reinterpret_cast<LPARAM>(&data));
  // Cancelling gives IDCANCEL and a dialog that could not be created gives a value other than
  // IDOK, so both end up here as no choice.
  if (result != IDOK || data.chosen < 0) return std::nullopt;
  return static_cast<std::size_t>(data.chosen);
}

}  // namespace vexal::win32
