// A stand-in resource editor library for the tests. A file name holding "missing" is not
// found; "zero" gives no window; otherwise an MDI child is made whose close question is
// refused when the name holds "refuse". Commands sent to the window answer 4242.
#include <windows.h>

#include <cstring>

namespace {
HWND g_window = nullptr;
bool g_refuse = false;

LRESULT CALLBACK EditorProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_QUERYENDSESSION) return g_refuse ? 0 : 1;
  if (m == WM_COMMAND) return 4242;
  if (m == WM_DESTROY && w == g_window) g_window = nullptr;
  return DefMDIChildProcA(w, m, wp, lp);
}
}  // namespace

extern "C" {
int TestMenuCalls = 0;

int __cdecl InitVexalres(const char* file, int mode, HWND client) {
  if (std::strstr(file, "missing") || mode != 1) return 0;
  g_refuse = std::strstr(file, "refuse") != nullptr;
  if (std::strstr(file, "zero")) {
    g_window = nullptr;
    return 1;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = EditorProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TestResourceEditor";
  RegisterClassA(&wc);
  g_window = CreateWindowExA(WS_EX_MDICHILD, "TestResourceEditor", file, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, client, nullptr, wc.hInstance,
                             nullptr);
  return g_window != nullptr;
}

HWND __cdecl GetVexalresHwnd() { return g_window; }
void __cdecl InitMenu(HMENU) { ++TestMenuCalls; }
INT_PTR __stdcall FilesConfigDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}
