/*
 * Lets the user edit an AuditRequest in a modal dialog. The dialog procedure works on the caller's
 * request through DWLP_USER: WM_INITDIALOG copies it into the controls, and only OK copies the
 * controls back, so cancelling leaves it untouched. The kOptionBoxes table drives both directions,
 * so an option added there is both shown and read.
 */
#include "analysis/win32/report_dialog.h"

#include <utility>

#include "analysis/win32/analysis_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::win32 {
namespace {

// In characters, without the terminating null.
constexpr int kReportFileLength = 256;

// Each check box and the bit it stands for in the options word.
constexpr std::pair<int, std::uint32_t> kOptionBoxes[] = {
    {IDC_REPORT_PROTOTYPES, analysis::kReportPrototypes},
    {IDC_REPORT_COMMENTS, analysis::kReportComments},
    {IDC_REPORT_STRUCTURES, analysis::kReportStructures},
    {IDC_REPORT_CALLED_BY, analysis::kReportCalledBy},
    {IDC_REPORT_LENGTH, analysis::kReportLength},
    {IDC_REPORT_COMPLEXITY, analysis::kReportComplexity},
    {IDC_REPORT_VOLUME, analysis::kReportVolume},
    {IDC_REPORT_COMMENT_PERCENT, analysis::kReportCommentPercent},
    {IDC_REPORT_EXPRESSIONS, analysis::kReportExpressions},
    {IDC_REPORT_SORT_NAME, analysis::kReportSortName},
    {IDC_REPORT_SORT_LENGTH, analysis::kReportSortLength},
    {IDC_REPORT_SORT_VOLUME, analysis::kReportSortVolume},
    {IDC_REPORT_PRINTER, analysis::kReportPrinter},
    {IDC_REPORT_RTF, analysis::kReportRtf},
    {IDC_REPORT_TO_FILE, analysis::kReportFile},
};

INT_PTR CALLBACK ReportDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* request = reinterpret_cast<analysis::AuditRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      request = reinterpret_cast<analysis::AuditRequest*>(lp);
      // The boxes show the normalised options, while the request keeps its own word until OK.
      const std::uint32_t options = analysis::NormaliseReportOptions(request->options);
      for (const auto& [box, bit] : kOptionBoxes) CheckDlgButton(dialog, box, (options & bit) ? BST_CHECKED : BST_UNCHECKED);
      SendDlgItemMessageA(dialog, IDC_REPORT_FILE, EM_LIMITTEXT, kReportFileLength, 0);
      SetDlgItemTextA(dialog, IDC_REPORT_FILE, request->file.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // Built up from zero, so a bit without a box in the table does not come from the old word.
        // Normalising again settles whatever combination the user has ticked.
        std::uint32_t options = 0;
        for (const auto& [box, bit] : kOptionBoxes)
          if (IsDlgButtonChecked(dialog, box) == BST_CHECKED) options |= bit;
        request->options = analysis::NormaliseReportOptions(options);
        // One more than the limit set on the edit control, so the longest name fits with its null.
        char file[kReportFileLength + 1] = {0};
        GetDlgItemTextA(dialog, IDC_REPORT_FILE, file, sizeof file);
        request->file = file;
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

}  // namespace

// A dialog that could not be created returns something other than IDOK, so it counts as cancelled
// and the request stays as it was.
bool AskReportOptions(HINSTANCE instance, HWND owner, analysis::AuditRequest& request) {
  return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_PRINTED_REPORT), owner, GuardedDialogProc<ReportDialogProc>,
                         reinterpret_cast<LPARAM>(&request)) == IDOK;
}

}  // namespace vexal::win32
