/*
 * Prints a drawing through callbacks. The page count is asked for only once the document has
 * started, and the first step that fails ends the loop and aborts the job.
 */
#include "analysis/win32/print_pages.h"

#include <commdlg.h>

#include "platform/prompt.h"

namespace vexal::win32 {

void PrintPages(HWND owner, Prompt& prompt, const std::string& documentName,
                const std::function<int(const RECT& page)>& pages,
                const std::function<void(HDC dc, const RECT& page, int number)>& paint) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner;
  pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
  if (!PrintDlgA(&pd)) {
    // Zero means the user cancelled, which needs no message.
    if (CommDlgExtendedError() != 0) prompt.ShowError("No printer is available.");
    return;
  }
  const HDC dc = pd.hDC;
  const RECT page{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = documentName.c_str();
  bool ok = StartDocA(dc, &info) > 0;
  const int count = ok ? pages(page) : 0;
  for (int n = 1; ok && n <= count; ++n) {
    ok = StartPage(dc) > 0;
    if (ok) paint(dc, page, n);
    ok = ok && EndPage(dc) > 0;
  }
  if (ok) EndDoc(dc); else AbortDoc(dc);
  DeleteDC(dc);
  // PrintDlgA leaves these two memory blocks to its caller, as it does the device context.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  if (!ok) prompt.ShowError("Printing " + documentName + " failed.");
}

}  // namespace vexal::win32
