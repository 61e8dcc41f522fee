// The "Diff" dialog; see changes_dialog.h.
#include "utils/win32/changes_dialog.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare_ui/change_pane.h"
#include "utils/compare_ui/change_stepper.h"
#include "utils/compare_ui/comparison_text.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Compares two text files line by line and shows the changes one at a time, side by side, in a
// modal dialog. The entry function reads both files, splits and compares them, and opens the
// dialog only when there is a change to show. All the dialog needs lives in one view object on
// that function's stack, which the dialog procedure reaches through a pointer stored in the
// window. The buttons move the stepper, and each successful move redraws both panes.
struct ChangesView {
  std::string title1, title2;
  std::string text1, text2;
  compare::Lines lines1, lines2;
  compare::ChangeStepper stepper{{}};
};

// Needs a stepper with at least one change, since it asks for the current one straight away.
void ShowCurrent(HWND dialog, const ChangesView& v) {
  const compare::DiffChange& c = v.stepper.current();
  bool cut1 = false, cut2 = false;
  const std::string pane1 = compare::ChangePane(v.lines1, c, compare::Side::Left, cut1);
  const std::string pane2 = compare::ChangePane(v.lines2, c, compare::Side::Right, cut2);
  const std::string caption1 = v.title1 + ": " + compare::DescribeSide(c, compare::Side::Left).caption;
  const std::string caption2 = v.title2 + ": " + compare::DescribeSide(c, compare::Side::Right).caption;
  SetDlgItemTextA(dialog, IDC_DIFF_LEFT_CAPTION, caption1.c_str());
  SetDlgItemTextA(dialog, IDC_DIFF_RIGHT_CAPTION, caption2.c_str());
  SetDlgItemTextA(dialog, IDC_DIFF_LEFT_PANE, pane1.c_str());
  SetDlgItemTextA(dialog, IDC_DIFF_RIGHT_PANE, pane2.c_str());
  SetDlgItemTextA(dialog, IDC_DIFF_COUNTER, compare::ChangeCounter(v.stepper.index(), v.stepper.size()).c_str());
  // Set on each redraw, even to an empty text, so a "No next diff" left by an earlier click goes
  // away after a successful move. One shortened pane is enough for the notice.
  SetDlgItemTextA(dialog, IDC_DIFF_STATUS,
                  cut1 || cut2 ? "Too many changes. Only the first 200 lines will be shown" : "");
}

INT_PTR CALLBACK ChangesProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer, which is why that case uses `lp` and the
  // buttons test `v`.
  auto* v = reinterpret_cast<ChangesView*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      ShowCurrent(dialog, *reinterpret_cast<ChangesView*>(lp));
      SetFocus(GetDlgItem(dialog, IDC_DIFF_NEXT));  // not a pane: its text would be selected
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DIFF_NEXT:
          // At the last change the stepper does not move, so the panes keep their text and only
          // the status line changes.
          if (v && v->stepper.Next()) ShowCurrent(dialog, *v);
          else SetDlgItemTextA(dialog, IDC_DIFF_STATUS, "No next diff");
          return TRUE;
        case IDC_DIFF_PREVIOUS:
          if (v && v->stepper.Previous()) ShowCurrent(dialog, *v);
          else SetDlgItemTextA(dialog, IDC_DIFF_STATUS, "No previous diff");
          return TRUE;
        case IDCANCEL:
        case IDOK:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// Shows the error itself, so the caller only has to stop on false; `text` is then left untouched.
bool ReadText(const std::string& path, std::string& text) {
  std::string bytes;
  if (FileError e = RealFileSystem().ReadFile(path, bytes)) {
    if (e.kind == FileError::NotFound) win32::Host().prompt().ShowError(FormatMessageText(msg::kFileNotFound, path));
    else win32::Host().prompt().ShowError("Can't read " + path + (e.message.empty() ? std::string() : ": " + e.message));
    return false;
  }
  text = compare::WithLfEnds(bytes);
  return true;
}

}  // namespace

// Returns 0 when no change is found, 1 after the changes have been shown, and 2 when a file could
// not be read or the comparison failed.
int ShowChangesDialog(HWND owner, const std::string& file1, const std::string& file2, const std::string& title1,
                      const std::string& title2, bool ignoreBlanks, bool ignoreCase) {
  ChangesView v;
  v.title1 = title1.empty() ? file1 : title1;
  v.title2 = title2.empty() ? file2 : title2;
  // If the first file fails, the second is not read, so the user sees one error at most.
  if (!ReadText(file1, v.text1) || !ReadText(file2, v.text2)) return 2;
  v.lines1 = compare::SplitLines(v.text1);
  v.lines2 = compare::SplitLines(v.text2);
  compare::DiffResult r = compare::CompareLines(v.lines1, v.lines2, {ignoreBlanks, ignoreCase});
  // Code 1 with an empty change list is also treated as identical; past this test the stepper is
  // sure to get at least one change.
  if (r.code == 0 || (r.code == 1 && r.changes.empty())) {
    win32::Host().prompt().ShowInfo("Files identical");
    return 0;
  }
  if (r.code != 1) {
    win32::Host().prompt().ShowError(r.error.empty() ? "The comparison of " + file1 + " and " + file2 + " failed" : r.error);
    return 2;
  }
  v.stepper = compare::ChangeStepper(std::move(r.changes));
  // DialogBoxParamA returns only once the dialog has ended, so the pointer to the local `v` stays
  // valid for as long as the procedure uses it.
  DialogBoxParamA(win32::Host().instance(), MAKEINTRESOURCEA(IDD_DIFF), owner, win32::GuardedDialogProc<ChangesProc>, reinterpret_cast<LPARAM>(&v));
  return 1;
}

}  // namespace vexal
