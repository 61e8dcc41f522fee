/*
 * Runs the modal analysis dialog for one function at a time and steps through the others.
 * ShowMetricsDialog keeps the state on its stack, which is enough because DialogBoxParamA returns
 * only after the dialog has closed. The dialog procedure moves model.current, and ShowFunction
 * fills the controls from it.
 */
#include "analysis/win32/metrics_dialog.h"

#include "analysis/metrics/metrics_texts.h"
#include "analysis/win32/analysis_ids.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

struct MetricsDialogState {
  // A copy, so Next moves through the functions without changing the caller's model.
  analysis::MetricsDialogModel model;
  const AnalysisShell* shell = nullptr;
};

// A function without metrics leaves the controls as they were.
void ShowFunction(HWND dialog, const MetricsDialogState& s) {
  const auto& m = s.model.metrics[static_cast<std::size_t>(s.model.current)];
  if (!m) return;
  const auto fields = analysis::AnalysisFields(*m);
  // Field i goes to control IDC_ANALYSIS_FIELD_FIRST + i, so those ids must be consecutive and in
  // the order of AnalysisFields. The shorter of the two counts ends the loop.
  for (int i = 0; i < IDC_ANALYSIS_FIELD_COUNT && i < static_cast<int>(fields.size()); ++i)
    SetDlgItemTextA(dialog, IDC_ANALYSIS_FIELD_FIRST + i, fields[static_cast<std::size_t>(i)].second.c_str());
  SendDlgItemMessageA(dialog, IDC_ANALYSIS_IDENTIFIERS, LB_RESETCONTENT, 0, 0);
  for (const auto& id : m->identifiers)
    SendDlgItemMessageA(dialog, IDC_ANALYSIS_IDENTIFIERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(id.c_str()));
}

std::string SelectedIdentifier(HWND dialog) {
  const auto index = SendDlgItemMessageA(dialog, IDC_ANALYSIS_IDENTIFIERS, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return {};
  const auto length = SendDlgItemMessageA(dialog, IDC_ANALYSIS_IDENTIFIERS, LB_GETTEXTLEN, index, 0);
  // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one extra
  // character here, cut off again below.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendDlgItemMessageA(dialog, IDC_ANALYSIS_IDENTIFIERS, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

INT_PTR CALLBACK MetricsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* s = reinterpret_cast<MetricsDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      s = reinterpret_cast<MetricsDialogState*>(lp);
      // The usage search is optional in the shell; without it the button is greyed.
      EnableWindow(GetDlgItem(dialog, IDC_ANALYSIS_SYMBOLS), s->shell->symbolUsage ? TRUE : FALSE);
      ShowFunction(dialog, *s);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_ANALYSIS_NEXT: {
          const int next = s->model.Next();
          if (!s->model.metrics[static_cast<std::size_t>(next)]) {
            s->shell->prompt().ShowError(analysis::EmptyFunctionMessage(s->model.names[static_cast<std::size_t>(next)]));
            s->model.current = next;  // the next press goes past it
            return TRUE;
          }
          s->model.current = next;
          ShowFunction(dialog, *s);
          return TRUE;
        }
        case IDC_ANALYSIS_SYMBOLS: {
          std::string name = SelectedIdentifier(dialog);
          // With no identifier selected, the search is for the current function's own name.
          if (name.empty()) name = s->model.names[static_cast<std::size_t>(s->model.current)];
          if (s->shell->symbolUsage) s->shell->symbolUsage(name);
          return TRUE;
        }
      }
      break;
  }
  return FALSE;
}

}  // namespace

void ShowMetricsDialog(HWND owner, const analysis::MetricsDialogModel& model, const AnalysisShell& shell) {
  MetricsDialogState state{model, &shell};
  DialogBoxParamA(shell.instance, MAKEINTRESOURCEA(IDD_FUNCTION_ANALYSIS), owner, GuardedDialogProc<MetricsDialogProc>,
                  reinterpret_cast<LPARAM>(&state));
}

}  // namespace vexal::win32
