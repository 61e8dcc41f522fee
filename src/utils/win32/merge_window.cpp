// The interactive merge: both files side by side and the "Merge of %s and %s" window whose
// "<< Left" and "Right >>" decide the current change and move on; after the last change the
// output is written and opened.
#include <memory>

#include "editor/text/editor.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare_ui/change_stepper.h"
#include "utils/compare_ui/merge_session.h"
#include "utils/win32/compare_window.h"
#include "utils/win32/compared_files.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

struct InteractiveMerge {
  std::string name1, name2, output;
  HWND left = nullptr, right = nullptr;
  compare::MergeSession session;
};

std::unique_ptr<InteractiveMerge> g_merge;

void ShowCurrent(HWND dialog) {
  if (!g_merge || g_merge->session.finished()) return;
  win32::ShowChange(dialog, g_merge->left, g_merge->right, g_merge->session.changes()[g_merge->session.current()]);
}

// Decides the current change; after the last one writes the output and closes the window.
void Decide(HWND dialog, compare::MergeSide side) {
  if (!g_merge || !g_merge->session.Decide(side)) return;
  if (!g_merge->session.finished()) {
    ShowCurrent(dialog);
    return;
  }
  // The state goes with the window; keep what the end needs.
  std::unique_ptr<InteractiveMerge> merge = std::move(g_merge);
  win32::ClearMarksInWindow(merge->left);
  win32::ClearMarksInWindow(merge->right);
  DestroyWindow(dialog);
  const compare::MergeOutcome outcome =
      merge->session.Finish(RealFileSystem(), win32::Host().prompt(), merge->name1, merge->name2, merge->output, true);
  if (outcome != compare::MergeOutcome::Written) return;
  // A window already showing the output file shows the merge, not its old text.
  Editor& ed = win32::Host().editor();
  if (Document* doc = ed.FindDocument(merge->output, false); doc && doc != &ed.scratch()) ed.Reload(*doc);
  win32::Host().OpenDocument("\"" + merge->output + "\"");
}

INT_PTR CALLBACK MergeProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_MERGE_LEFT:
          Decide(dialog, compare::MergeSide::Left);
          return TRUE;
        case IDC_MERGE_RIGHT:
          Decide(dialog, compare::MergeSide::Right);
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
      if (g_merge) {
        win32::ClearMarksInWindow(g_merge->left);
        win32::ClearMarksInWindow(g_merge->right);
        g_merge.reset();
      }
      win32::ForgetComparisonWindow(dialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool StartInteractiveMerge(const std::string& a, const std::string& b, const std::string& output, bool ignoreBlanks,
                           bool ignoreCase) {
  ComparisonHost& host = win32::Host();
  CloseComparisonWindow();
  const std::string out = output.empty() ? output : win32::FullPathOf(output);
  if (auto refusal = compare::MergeRefusal(RealFileSystem(), win32::FullPathOf(a), win32::FullPathOf(b), out)) {
    host.prompt().ShowError(*refusal);
    return false;
  }
  if (win32::SamePath(a, b)) {
    host.prompt().ShowError("Files with the same name?");
    return false;
  }
  auto file1 = win32::LoadForComparison(a);
  if (!file1) return false;
  auto file2 = win32::LoadForComparison(b);
  if (!file2) return false;
  auto state = std::make_unique<InteractiveMerge>(InteractiveMerge{
      a, b, out, nullptr, nullptr, compare::MergeSession(file1->text, file2->text, {ignoreBlanks, ignoreCase})});
  if (state->session.identical()) {
    host.prompt().ShowInfo("Files identical");
    return false;
  }
  if (!win32::OpenSideBySide(file1->path, file2->path, state->left, state->right)) return false;
  HWND dialog = CreateDialogParamA(host.instance(), MAKEINTRESOURCEA(IDD_MERGE_WINDOW), host.frame(), win32::GuardedDialogProc<MergeProc>, 0);
  if (!dialog) return false;
  win32::RegisterComparisonWindow(dialog);
  g_merge = std::move(state);
  SetWindowTextA(dialog, compare::MergeTitle(a, b).c_str());
  win32::PlaceComparisonWindow(dialog);
  ShowCurrent(dialog);
  return true;
}

}  // namespace vexal
