// The procedure guard: a throwing window or dialog procedure answers 0, the fault is told
// once, and messages that do not throw pass through unchanged.
#include "platform/win32/procedure_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vexal::win32 {
namespace {

// Sends a message-only window messages that throw and one that does not, then checks the answers
// against the texts the fault hook collects in told. Windows calls GuardedWindowProc, which wraps
// ThrowingProc; GuardedDialogProc is called directly. The hook outlives the test body, so it is
// installed before the first message and reset after the window is destroyed.
constexpr UINT kThrowLogic = WM_APP + 1, kThrowMemory = WM_APP + 2, kAnswer = WM_APP + 3;

std::vector<std::string> told;
void Record(HWND, const char* what) { told.emplace_back(what); }

LRESULT CALLBACK ThrowingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == kThrowLogic) throw std::logic_error("broken rule");
  if (m == kThrowMemory) throw std::bad_alloc();
  if (m == kAnswer) return 42;
  return DefWindowProcA(w, m, wp, lp);
}

INT_PTR CALLBACK ThrowingDialog(HWND, UINT m, WPARAM, LPARAM) {
  // An int carries no what(), so the guard can report it only as "unknown fault".
  if (m == kThrowLogic) throw 7;
  return TRUE;
}

TEST(ProcedureGuard, AThrowingProcedureAnswersZeroAndTellsOnce) {
  told.clear();
  SetProcedureFaultReport(Record);
  WNDCLASSA wc{};
  wc.lpfnWndProc = GuardedWindowProc<ThrowingProc>;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "VexalGuardTest";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND w = CreateWindowExA(0, "VexalGuardTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(w);
  EXPECT_EQ(SendMessageA(w, kAnswer, 0, 0), 42);
  EXPECT_EQ(SendMessageA(w, kThrowLogic, 0, 0), 0);
  EXPECT_EQ(SendMessageA(w, kThrowMemory, 0, 0), 0);
  EXPECT_TRUE(IsWindow(w)) << "the window lives on";
  EXPECT_EQ(GuardedDialogProc<ThrowingDialog>(w, kThrowLogic, 0, 0), FALSE);
  EXPECT_EQ(GuardedDialogProc<ThrowingDialog>(w, WM_INITDIALOG, 0, 0), TRUE);
  // One text per throw, in sending order; bad_alloc gets a fixed wording, and kAnswer and
  // WM_INITDIALOG add nothing.
  EXPECT_EQ(told, (std::vector<std::string>{"broken rule", "No more memory left", "unknown fault"}));
  DestroyWindow(w);
  SetProcedureFaultReport(nullptr);
}

}  // namespace
}  // namespace vexal::win32
