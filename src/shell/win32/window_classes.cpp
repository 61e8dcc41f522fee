/*
 * Registers the window classes from one table, so a new class needs just a new row. Each procedure
 * is wrapped in GuardedWindowProc before Windows sees it. The table takes brushes from the
 * application record, so CreateFrameTools must have made them first, and windows of these classes
 * can be created only after the registration has succeeded.
 */
#include "shell/win32/window_classes.h"

#include "shell/win32/app_record.h"
#include "platform/win32/procedure_guard.h"
#include "shell/output/win32/output_window.h"
#include "shell/win32/files_bar.h"

namespace vexal {

namespace {

struct ClassSpec {
  const char* name;
  WNDPROC proc;
  const char* icon;     // resource name, or null
  LPCSTR cursor;        // IDC_..., or null
  // Either a real brush or a system colour index plus 1 cast to a brush, a form Windows accepts in
  // a class.
  HBRUSH background;
  const char* menu;
};

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
// MDI children must pass their messages to DefMDIChildProcA; with DefWindowProcA, activating and
// maximising them would not work properly.
LRESULT CALLBACK PlainChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProcA(w, m, wp, lp); }

}  // namespace

bool RegisterWindowClasses(HINSTANCE instance) {
  AppRecord& app = App();
  const ClassSpec classes[] = {
      {"clMDIFrame", win32::GuardedWindowProc<FrameProc>, "DOCICON", IDC_ARROW, app.lightGreyBrush.get(), "EditMenu"},
      {"clShortDisply", win32::GuardedWindowProc<PlainChildProc>, "DOCICON", IDC_ARROW, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1),
       "InfoDisplay"},
      {"clGrClass", win32::GuardedWindowProc<PlainChildProc>, "DOCICON", IDC_CROSS, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr},
      {"clMDIDocument", win32::GuardedWindowProc<DocumentProc>, "EDICON", IDC_IBEAM, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr},
      {"PlotObjClass", win32::GuardedWindowProc<PlainChildProc>, nullptr, IDC_ARROW, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr},
      {"bStruct", win32::GuardedWindowProc<PlainChildProc>, nullptr, IDC_ARROW, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), "StructDefMenu"},
      {"FilesToolbar", win32::GuardedWindowProc<FilesBarProc>, nullptr, nullptr, app.lightGreyBrush.get(), nullptr},
      {"TableCtrlW", win32::GuardedWindowProc<PlainProc>, nullptr, IDC_ARROW, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr},
      {"smallTextPopup", win32::GuardedWindowProc<PopupProc>, nullptr, IDC_ARROW, app.yellowBrush.get(), nullptr},
      {"VexalOutput", win32::GuardedWindowProc<output::OutputWindowProc>, nullptr, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr},
  };
  for (const ClassSpec& c : classes) {
    WNDCLASSA wc{};
    // CS_OWNDC gives each window a device context of its own, whose settings last between uses.
    // Without CS_DBLCLKS no double-click messages arrive.
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = c.proc;
    // Extra bytes kept for each window, set to zero by Windows at creation.
    wc.cbWndExtra = 40;
    wc.hInstance = instance;
    wc.hIcon = c.icon ? LoadIconA(instance, c.icon) : nullptr;
    // Cursors are the system's own, hence the null instance, while icons come from the program's
    // resources.
    wc.hCursor = c.cursor ? LoadCursorA(nullptr, c.cursor) : nullptr;
    wc.hbrBackground = c.background;
    wc.lpszMenuName = c.menu;
    wc.lpszClassName = c.name;
    // The first failure ends the loop; classes registered before it stay registered.
    if (!RegisterClassA(&wc)) return false;
  }
  return true;
}

}  // namespace vexal
