/*
 * Runs two modal dialogs: one edits the options for writing prototypes, the other lists global
 * variables and opens the source line of the chosen one. Each entry function passes the address of
 * its data to the dialog, which stores it at WM_INITDIALOG and reads it back on later messages, so
 * the data must live until the dialog has closed. The prototype dialog writes to the caller's
 * request only when accepted, so Cancel leaves it as it was. In the globals dialog each row
 * carries its index into the caller's vector, which leads from a selection back to the variable.
 */
#include "analysis/win32/declarations_dialogs.h"

#include <cctype>

#include "analysis/win32/analysis_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

// Both limits exclude the terminator. They bound what can be typed as well as what is read back,
// so typed text is never cut.
constexpr int kOutputNameLength = 399;
constexpr int kKeywordLength = 31;

// The buffer has one place more than the limit for the terminator, which the returned count leaves
// out. An empty field or a failed call returns 0 and so gives an empty string.
std::string DialogText(HWND dialog, int id, int limit) {
  std::string text(static_cast<std::size_t>(limit) + 1, '\0');
  const int n = GetDlgItemTextA(dialog, id, text.data(), limit + 1);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

INT_PTR CALLBACK PrototypeDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* r = reinterpret_cast<analysis::PrototypeRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // Messages sent ahead of this one, such as WM_SETFONT, find a null r and must not use it.
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      r = reinterpret_cast<analysis::PrototypeRequest*>(lp);
      SetDlgItemTextA(dialog, IDC_PROTO_MODULE, Lower(r->module).c_str());
      SendDlgItemMessageA(dialog, IDC_PROTO_OUTPUT, EM_LIMITTEXT, kOutputNameLength, 0);
      SendDlgItemMessageA(dialog, IDC_PROTO_KEYWORD, EM_LIMITTEXT, kKeywordLength, 0);
      // The field is read back on acceptance, so the request ends up with the lowered name even if
      // the user never touches it.
      SetDlgItemTextA(dialog, IDC_PROTO_OUTPUT, Lower(r->outputName).c_str());
      SetDlgItemTextA(dialog, IDC_PROTO_KEYWORD, r->options.staticKeyword.c_str());
      CheckDlgButton(dialog, IDC_PROTO_IGNORE_STATIC, r->options.ignoreStatic ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_PROTO_LOAD, r->loadIntoEditor ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      // Both buttons end with IDOK, the only result AskPrototypeOptions counts as accepted.
      if (LOWORD(wp) == IDC_PROTO_WRITE || LOWORD(wp) == IDOK) {
        r->outputName = DialogText(dialog, IDC_PROTO_OUTPUT, kOutputNameLength);
        r->options.staticKeyword = DialogText(dialog, IDC_PROTO_KEYWORD, kKeywordLength);
        r->options.ignoreStatic = IsDlgButtonChecked(dialog, IDC_PROTO_IGNORE_STATIC) == BST_CHECKED;
        r->loadIntoEditor = IsDlgButtonChecked(dialog, IDC_PROTO_LOAD) == BST_CHECKED;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

// Borrowed pointers to the arguments of ShowGlobalsDialog, whose stack holds this object while the
// dialog runs.
struct GlobalsState {
  const std::vector<analysis::GlobalVariable>* globals;
  const AnalysisShell* shell;
};

void GoToSelected(HWND dialog, const GlobalsState& s) {
  const auto index = SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_GETCURSEL, 0, 0);
  // With no row selected, as in an empty list, the dialog stays open.
  if (index == LB_ERR) return;
  const auto item = SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_GETITEMDATA, index, 0);
  const auto& g = (*s.globals)[static_cast<std::size_t>(item)];
  // EndDialog only marks the dialog for closing, so openAt still runs inside the dialog procedure.
  // g refers to the caller's vector, not to the dialog, and stays valid.
  EndDialog(dialog, IDOK);
  s.shell->openAt(g.path, g.lineNumber);
}

INT_PTR CALLBACK GlobalsDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* s = reinterpret_cast<GlobalsState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      s = reinterpret_cast<GlobalsState*>(lp);
      for (std::size_t i = 0; i < s->globals->size(); ++i) {
        const auto& g = (*s->globals)[i];
        const auto slash = g.path.find_last_of("\\/");
        const std::string text = g.name + "\t" + Lower(slash == std::string::npos ? g.path : g.path.substr(slash + 1)) +
                                 ":" + std::to_string(g.lineNumber);
        const auto at = SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The index is stored at the position the list box returned, which differs from i if the
        // list sorts its rows.
        SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_SETITEMDATA, at, static_cast<LPARAM>(i));
      }
      SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_SETCURSEL, 0, 0);
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the first declaration has to be filled in here. An
      // empty vector has no front() to show.
      if (!s->globals->empty()) SetDlgItemTextA(dialog, IDC_GLOBALS_DECLARATION, s->globals->front().declaration.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_GLOBALS_LIST && HIWORD(wp) == LBN_SELCHANGE) {
        const auto index = SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_GETCURSEL, 0, 0);
        if (index != LB_ERR) {
          const auto item = SendDlgItemMessageA(dialog, IDC_GLOBALS_LIST, LB_GETITEMDATA, index, 0);
          SetDlgItemTextA(dialog, IDC_GLOBALS_DECLARATION, (*s->globals)[static_cast<std::size_t>(item)].declaration.c_str());
        }
        return TRUE;
      }
      if ((LOWORD(wp) == IDC_GLOBALS_LIST && HIWORD(wp) == LBN_DBLCLK) || LOWORD(wp) == IDC_GLOBALS_GO || LOWORD(wp) == IDOK) {
        GoToSelected(dialog, *s);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

bool AskPrototypeOptions(HINSTANCE instance, HWND owner, analysis::PrototypeRequest& request) {
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_WRITE_PROTOTYPES), owner, GuardedDialogProc<PrototypeDialogProc>,
                         reinterpret_cast<LPARAM>(&request)) == IDOK;
}

void ShowGlobalsDialog(HWND owner, const std::vector<analysis::GlobalVariable>& globals, const AnalysisShell& shell) {
  // A local is enough because DialogBoxParamA returns only after the dialog has closed. Its result
  // is ignored, as GoToSelected has already acted on the choice.
  GlobalsState state{&globals, &shell};
  DialogBoxParamA(shell.instance, MAKEINTRESOURCEA(IDD_GLOBAL_VARIABLES), owner, GuardedDialogProc<GlobalsDialogProc>,
                  reinterpret_cast<LPARAM>(&state));
}

}  // namespace vexal::win32
