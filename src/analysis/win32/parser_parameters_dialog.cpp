// The "Parser parameters" dialog; see parser_parameters_dialog.h. The bits go into the live
// settings at once (the structure index, the definition search and the globals read them from
// there) and are stored with the other settings at the end of the run.
#include "analysis/win32/parser_parameters_dialog.h"

#include <windows.h>

#include <string>

#include "analysis/scanner/parser_parameters.h"
#include "analysis/win32/scanner_includes.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"

namespace vexal::analysis::win32 {
namespace {

void Check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

INT_PTR CALLBACK ParametersProc(HWND dlg, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto p = ParserParametersOf(Settings().editor.includeFlags);
      Check(dlg, IDC_PARSER_FOLLOW_QUOTED, p.followQuoted);
      Check(dlg, IDC_PARSER_FOLLOW_ANGLED, p.followAngled);
      SetDlgItemTextA(dlg, IDC_PARSER_INCLUDE_PATH, IncludePathLines(ScannerIncludePathNow()).c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        auto& flags = Settings().editor.includeFlags;
        flags = WithParserParameters(flags, {Checked(dlg, IDC_PARSER_FOLLOW_QUOTED), Checked(dlg, IDC_PARSER_FOLLOW_ANGLED)});
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowParserParameters() {
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_PARSER_PARAMETERS), App().frame,
                  vexal::win32::GuardedDialogProc<ParametersProc>, 0);
}

}  // namespace vexal::analysis::win32
