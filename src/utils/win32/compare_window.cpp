// The visual comparison: both files side by side in editor windows and the small "%s vs %s"
// window whose "<<" and ">>" step through the changes, marking the current one in both.
#include "utils/win32/compare_window.h"

#include <memory>

#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare_ui/change_stepper.h"
#include "utils/win32/compared_files.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Compares two texts line by line and, when they differ, keeps the changes in one global state
// that the buttons of a modeless window step through. StartVisualComparison builds the state
// locally and hands it to g_comparison only once both editor windows and the dialog exist.
// CompareProc moves the stepper, ShowCurrent marks the change it stands on, and WM_DESTROY clears
// the marks and frees the state.
struct VisualComparison {
  std::string name1, name2;
  HWND left = nullptr, right = nullptr;
  compare::ChangeStepper stepper;
};

// Still null while the dialog is being created, so the handlers test it before use.
std::unique_ptr<VisualComparison> g_comparison;

void ShowCurrent(HWND dialog) {
  if (!g_comparison || g_comparison->stepper.empty()) return;
  win32::ShowChange(dialog, g_comparison->left, g_comparison->right, g_comparison->stepper.current());
}

INT_PTR CALLBACK CompareProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_COMPARE_NEXT:
          if (g_comparison && g_comparison->stepper.Next()) ShowCurrent(dialog);
          return TRUE;
        case IDC_COMPARE_PREVIOUS:
          if (g_comparison && g_comparison->stepper.Previous()) ShowCurrent(dialog);
          return TRUE;
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      // Cancel, WM_CLOSE and the registration of another window all end here. The marks go first,
      // because reset() drops the two window handles needed to find them.
      if (g_comparison) {
        win32::ClearMarksInWindow(g_comparison->left);
        win32::ClearMarksInWindow(g_comparison->right);
        g_comparison.reset();
      }
      win32::ForgetComparisonWindow(dialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool StartVisualComparison(ComparisonHost& host, const std::string& a, const std::string& b, bool ignoreBlanks,
                           bool ignoreCase) {
  win32::UseComparisonHost(host);
  CloseComparisonWindow();
  if (win32::SamePath(a, b)) {
    host.prompt().ShowError("Files with the same name?");
    return false;
  }
  auto file1 = win32::LoadForComparison(a);
  if (!file1) return false;
  auto file2 = win32::LoadForComparison(b);
  if (!file2) return false;
  compare::Lines lines1 = compare::SplitLines(file1->text), lines2 = compare::SplitLines(file2->text);
  compare::DiffResult result = compare::CompareLines(lines1, lines2, {ignoreBlanks, ignoreCase});
  // Code 1 without changes counts as identical too, so the stepper never starts empty.
  if (result.code == 0 || (result.code == 1 && result.changes.empty())) {
    host.prompt().ShowInfo("Files identical");
    return false;
  }
  if (result.code != 1) {
    host.prompt().ShowError(result.error.empty() ? "The comparison of " + a + " and " + b + " failed" : result.error);
    return false;
  }
  auto state = std::make_unique<VisualComparison>(
      VisualComparison{a, b, nullptr, nullptr, compare::ChangeStepper(std::move(result.changes))});
  if (!win32::OpenSideBySide(file1->path, file2->path, state->left, state->right)) return false;
  HWND dialog = CreateDialogParamA(host.instance(), MAKEINTRESOURCEA(IDD_COMPARE_WINDOW), host.frame(), win32::GuardedDialogProc<CompareProc>, 0);
  if (!dialog) return false;
  // Registering destroys any other comparison window, whose WM_DESTROY resets g_comparison. The
  // new state is therefore stored only afterwards, or it would be freed with the old window.
  win32::RegisterComparisonWindow(dialog);
  g_comparison = std::move(state);
  SetWindowTextA(dialog, compare::ComparisonTitle(a, b).c_str());
  win32::PlaceComparisonWindow(dialog);
  ShowCurrent(dialog);
  return true;
}

}  // namespace vexal
