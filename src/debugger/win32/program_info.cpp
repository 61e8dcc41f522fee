// The program information sheet (command 1146): the executable with its code and data ranges
// and its functions, the loaded DLLs, the threads and the debuggee's windows, each page a list.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/step_engine.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_view_ids.h"
#include "debugger/win32/views_state.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {

constexpr std::size_t kMaxWindows = 256;
// The order must match kTitles in ShowProgramInformation: the page's index travels as a number and
// is cast back to this type in PageProc.
enum class Page { kExecutable, kDlls, kThreads, kWindows };

// Lines are cut at 511 characters, which a very long source path could reach.
std::string Format(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string BaseName(const std::string& path) {
  // Both separators count: "C:\sys\a.dll" gives "a.dll", and a name without a separator comes back
  // whole.
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> ExecutableLines() {
  ViewsState& v = Views();
  dbginfo::DebugInfo& info = v.session->Info();
  const dbginfo::ImageState& p = info.Program();
  std::vector<std::string> out;
  out.push_back(v.program + (v.arguments.empty() ? "" : " " + v.arguments));
  // The size is end minus start: 0x401000 to 0x403000 shows 8192.
  out.push_back(Format("Code start 0x%x Code end 0x%x Code size %d", p.codeStart, p.codeEnd,
                       static_cast<int>(p.codeEnd - p.codeStart)));
  out.push_back(Format("Data start 0x%x data end 0x%x, Data size %d", p.dataStart, p.dataEnd,
                       static_cast<int>(p.dataEnd - p.dataStart)));
  const dbginfo::DbgModule* current = info.Module(info.CurrentModule());
  out.push_back("");
  out.push_back(Format("Current module: %s", current ? current->sourceFile.c_str() : "none"));
  out.push_back(Format("%-20s %10s %10s %7s %4s", "Function", "Start", "End", "Size", "Hits"));
  // Module numbers begin at 1. Modules from DLLs are left out, so the table holds the program's
  // own functions.
  for (int n = 1; n <= info.ModuleCount(); ++n) {
    const dbginfo::DbgModule* m = info.Module(static_cast<std::uint32_t>(n));
    if (!m || m->inDll) continue;
    for (const dbginfo::DbgFunction& f : m->functions)
      out.push_back(Format("%-20s %10x %10x %7d %4d", SourceFunctionName(f.name).c_str(), f.start, f.end,
                           static_cast<int>(f.end - f.start), static_cast<int>(f.samplesInside)));
  }
  return out;
}

std::vector<std::string> DllLines() {
  std::vector<std::string> out;
  for (const dbginfo::DbgDll& d : Views().session->Info().Dlls())
    out.push_back(Format("%-20s 0x%8x 0x%8x %7d %4d", BaseName(d.path).c_str(), d.base, d.end,
                         static_cast<int>(d.end - d.base), static_cast<int>(d.modulesAdded)));
  if (out.empty()) out.push_back("(no DLL loaded)");
  return out;
}

std::vector<std::string> ThreadLines() {
  DebugSession& s = *Views().session;
  std::vector<std::string> out;
  out.push_back(Format("Main thread: %d", static_cast<int>(s.MainThreadId())));
  // Asked once and shown for each thread, since the session knows a single halted state for the
  // whole debuggee.
  const char* state = s.Halted() ? "Stopped" : "Running";
  for (DWORD id : s.ThreadIds()) out.push_back(Format("[Thread id: %4d] LocalBase: 0x%8x %s", static_cast<int>(id), 0u, state));
  return out;
}

struct WindowWalk {
  std::vector<std::string> lines;
};

// Returning FALSE ends the enumeration. The heading is one of the lines, so the list is full at
// 257 lines, which is 256 windows.
BOOL CALLBACK AddWindow(HWND w, LPARAM lp) {
  auto* walk = reinterpret_cast<WindowWalk*>(lp);
  if (walk->lines.size() >= kMaxWindows + 1) return FALSE;
  // Zeroed so that a window that vanishes during the walk gives an empty class name and not stray
  // bytes.
  char cls[64] = {0};
  GetClassNameA(w, cls, sizeof cls);
  RECT r{};
  GetWindowRect(w, &r);
  walk->lines.push_back(Format("0x%08x %-15s %4d,%4d,%4d,%4d", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(w)), cls,
                               static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                               static_cast<int>(r.bottom)));
  return TRUE;
}

BOOL CALLBACK AddTopWindow(HWND w, LPARAM lp) {
  if (!AddWindow(w, lp)) return FALSE;
  // EnumChildWindows goes through children at every depth, so AddWindow need not descend itself.
  // If the list fills up in here, the next top-level window ends the walk.
  EnumChildWindows(w, AddWindow, lp);
  return TRUE;
}

std::vector<std::string> WindowLines() {
  WindowWalk walk;
  walk.lines.push_back(Format("%-10s %-15s left top right bottom", "HWND", "Class name"));
  // Walks the windows of the debuggee's main thread; those made by its other threads do not
  // appear.
  EnumThreadWindows(Views().session->MainThreadId(), AddTopWindow, reinterpret_cast<LPARAM>(&walk));
  if (walk.lines.size() > kMaxWindows + 1) walk.lines.resize(kMaxWindows + 1);
  return walk.lines;
}

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM, LPARAM lp) {
  // Without a session there is nothing to list. Returning FALSE leaves the other messages to the
  // dialog's default handling.
  if (message != WM_INITDIALOG || !Views().session) return FALSE;
  // A property page gets its own PROPSHEETPAGE with WM_INITDIALOG, and its lParam holds the page
  // number. The lines are gathered when the page is first opened and are not refreshed afterwards.
  auto which = static_cast<Page>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
  std::vector<std::string> lines = which == Page::kExecutable ? ExecutableLines()
                                   : which == Page::kDlls     ? DllLines()
                                   : which == Page::kThreads  ? ThreadLines()
                                                              : WindowLines();
  HWND list = GetDlgItem(page, IDC_DBG_INFO_LIST);
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
  // A list box does not work out the width of its text, so without this the long lines could not
  // be scrolled sideways.
  SendMessageA(list, LB_SETHORIZONTALEXTENT, 1200, 0);
  for (const std::string& l : lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.c_str()));
  return TRUE;
}

}  // namespace

// The four pages share one dialog template and one procedure, and just lParam tells them apart.
// The sheet is modal, so the local `pages` array lives as long as it is used.
void ShowProgramInformation() {
  constexpr std::array<const char*, 4> kTitles{"Executable", "Dlls", "Threads", "Windows"};
  std::array<PROPSHEETPAGEA, 4> pages{};
  for (std::size_t k = 0; k < pages.size(); ++k) {
    PROPSHEETPAGEA& p = pages[k];
    p.dwSize = sizeof p;
    p.dwFlags = PSP_USETITLE;
    p.hInstance = App().instance;
    p.pszTemplate = MAKEINTRESOURCEA(IDD_DBG_INFO_PAGE);
    p.pfnDlgProc = win32::GuardedDialogProc<PageProc>;
    p.pszTitle = kTitles[k];
    p.lParam = static_cast<LPARAM>(k);
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  // PSH_PROPSHEETPAGE says that `ppsp` points to page structures and not to page handles.
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  h.hwndParent = App().frame;
  h.hInstance = App().instance;
  h.pszCaption = "Program information";
  h.nPages = static_cast<UINT>(pages.size());
  h.ppsp = pages.data();
  PropertySheetA(&h);
}

}  // namespace vexal::debugger
