// The Put all progress window; see put_all_progress.h.
#include "cms/win32/put_all_progress.h"

#include "cms/win32/dialog_template.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

constexpr WORD kIdText = 5950, kIdCount = 5951;
constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepIntervalMs = 1;
// Files are put for this long between two looks at the user's clicks and the painting.
constexpr DWORD kSliceMs = 100;

struct ProgressData {
  PutSeveralRun* run;
  bool stopped = false;
  bool finished = false;
};

void ShowState(HWND d, const ProgressData& p) {
  SetItemText(d, kIdText, p.finished ? PutSeveralSummary(*p.run, p.stopped) : PutSeveralProgressText(*p.run));
  SetItemText(d, kIdCount, std::to_string(p.run->position()) + " / " + std::to_string(p.run->count()));
}

void Finish(HWND d, ProgressData& p) {
  KillTimer(d, kStepTimer);
  p.finished = true;
  ShowState(d, p);
  SetItemText(d, IDCANCEL, "Close");
}

// A timer tick has the lowest priority of all messages, so the Stop button and the painting
// are served between two slices of files.
void PutSlice(HWND d, ProgressData& p) {
  KillTimer(d, kStepTimer);
  const DWORD start = GetTickCount();
  while (!p.run->Done() && !p.stopped && GetTickCount() - start < kSliceMs) {
    ShowState(d, p);
    UpdateWindow(d);
    p.run->Step();
  }
  if (p.run->Done() || p.stopped) {
    Finish(d, p);
    return;
  }
  ShowState(d, p);
  SetTimer(d, kStepTimer, kStepIntervalMs, nullptr);
}

INT_PTR CALLBACK ProgressProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* p = reinterpret_cast<ProgressData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      p = reinterpret_cast<ProgressData*>(lp);
      ShowState(d, *p);
      SetTimer(d, kStepTimer, kStepIntervalMs, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wp == kStepTimer) PutSlice(d, *p);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) {
        if (p->finished) {
          EndDialog(d, IDOK);
        } else {
          p->stopped = true;
          Finish(d, *p);
        }
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

int RunPutSeveralWithProgress(HWND owner, PutSeveralRun& run) {
  ProgressData data{&run};
  DialogLayout layout{"Put all", 240, 56, {}};
  layout.Label(7, 9, 226, "", kIdText).Label(7, 22, 226, "", kIdCount).Button(183, 36, 50, IDCANCEL, "Stop", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ProgressProc>, reinterpret_cast<LPARAM>(&data));
  return run.handled();
}

}  // namespace vexal::cms::win32
