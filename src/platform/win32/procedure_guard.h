// The one exception guard of every window and dialog procedure: nothing thrown may cross into
// the system, which cannot unwind through its own frames. Register a procedure through it:
//
//   wc.lpfnWndProc = GuardedWindowProc<FrameProc>;
//   DialogBoxParamA(instance, id, owner, GuardedDialogProc<ListDialogProc>, parameter);
//
// A message whose handling threw answers 0 (FALSE for a dialog: not handled); the user is told
// once per message, never from inside the box that tells them (which runs its own loop).
#pragma once
#include <windows.h>

#include <exception>
#include <new>
#include <string>

namespace vexal::win32 {

// How a fault is told; tests put in their own to count faults without a box.
using ProcedureFaultReport = void (*)(HWND window, const char* what);

namespace detail {

inline void ShowProcedureFault(HWND window, const char* what) {
  const std::string text = std::string("Internal error: the last action stopped half way (") + what + ").";
  MessageBoxA(window && IsWindow(window) ? GetAncestor(window, GA_ROOT) : nullptr, text.c_str(), "Error",
              MB_OK | MB_ICONERROR);
}

inline ProcedureFaultReport& FaultReport() {
  static ProcedureFaultReport report = ShowProcedureFault;
  return report;
}

inline void ReportProcedureFault(HWND window, const char* what) noexcept {
  static bool reporting = false;
  if (reporting) return;
  reporting = true;
  try {
    FaultReport()(window, what);
  } catch (...) {
    MessageBeep(MB_ICONERROR);
  }
  reporting = false;
}

template <typename Result, typename Body>
Result Guard(HWND window, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ReportProcedureFault(window, "No more memory left");
  } catch (const std::exception& e) {
    ReportProcedureFault(window, e.what());
  } catch (...) {
    ReportProcedureFault(window, "unknown fault");
  }
  return Result{0};
}

}  // namespace detail

inline void SetProcedureFaultReport(ProcedureFaultReport report) {
  detail::FaultReport() = report ? report : detail::ShowProcedureFault;
}

template <LRESULT(CALLBACK* Procedure)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK GuardedWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) noexcept {
  return detail::Guard<LRESULT>(window, [&] { return Procedure(window, message, wp, lp); });
}

template <INT_PTR(CALLBACK* Procedure)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) noexcept {
  return detail::Guard<INT_PTR>(dialog, [&] { return Procedure(dialog, message, wp, lp); });
}

}  // namespace vexal::win32
