// The "Disposition" dialog: the document windows are listed by title; two chosen ones are
// restored, activated and given the halves of the MDI client area.
#include "shell/win32/window_commands.h"

#include <string>
#include <vector>

#include "base/resource_ids.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Entry i is the window shown in row i of the list box, which is how a selected row is turned back
// into a window.
struct DispositionState {
  std::vector<HWND> windows;
};

// Expects exactly two windows. The first gets the top or left half, and the second, activated
// last, stays active.
void Arrange(const std::vector<HWND>& two, bool horizontal) {
  AppRecord& app = App();
  RECT client;
  GetClientRect(app.mdiClient, &client);
  for (HWND w : two) {
    // A maximised or minimised window is brought back to normal first, so that it can take its
    // half.
    SendMessageA(app.mdiClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    SendMessageA(app.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
  }
  const int width = client.right, height = client.bottom;
  if (horizontal) {
    MoveWindow(two[0], 0, 0, width, height / 2, TRUE);
    // The second window gets the remainder, so no pixel is lost: a height of 601 is split into 300
    // and 301.
    MoveWindow(two[1], 0, height / 2, width, height - height / 2, TRUE);
  } else {
    MoveWindow(two[0], 0, 0, width / 2, height, TRUE);
    MoveWindow(two[1], width / 2, 0, width - width / 2, height, TRUE);
  }
  UpdateLineStatus();
}

INT_PTR CALLBACK DispositionProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores the pointer, so earlier messages must not touch the state.
  auto* state = reinterpret_cast<DispositionState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      state = reinterpret_cast<DispositionState*>(lp);
      HWND list = GetDlgItem(dialog, IDC_DISPOSITION_LIST);
      for (HWND child = GetWindow(App().mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Leaves out children without a view, and owned ones such as the title windows of
        // minimised children.
        if (!ViewOfWindow(child) || GetWindow(child, GW_OWNER)) continue;
        char title[300] = {0};
        GetWindowTextA(child, title, sizeof title);
        // The rows must stay in the order they are added, matching the vector; a sorted list box
        // would break the pairing.
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
        state->windows.push_back(child);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (id == IDC_DISPOSITION_HORZ || id == IDC_DISPOSITION_VERT) {
        HWND list = GetDlgItem(dialog, IDC_DISPOSITION_LIST);
        int chosen[2] = {-1, -1};
        const LRESULT n = SendMessageA(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(chosen));
        // With fewer than two rows chosen it beeps, and the dialog stays open for another try.
        if (n != 2) {
          MessageBeep(MB_ICONEXCLAMATION);  // exactly two windows move
          return TRUE;
        }
        std::vector<HWND> two;
        for (int i : chosen)
          if (i >= 0 && static_cast<std::size_t>(i) < state->windows.size()) two.push_back(state->windows[static_cast<std::size_t>(i)]);
        // Only marks the dialog as finished; it goes away after this procedure returns, so the
        // state can still be used.
        EndDialog(dialog, IDOK);
        if (two.size() == 2) Arrange(two, id == IDC_DISPOSITION_HORZ);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void ShowDisposition(HWND frame) {
  // Can live on the stack because DialogBoxParamA returns only when the dialog has ended.
  DispositionState state;
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_DISPOSITION), frame, win32::GuardedDialogProc<DispositionProc>,
                  reinterpret_cast<LPARAM>(&state));
}

}  // namespace vexal
