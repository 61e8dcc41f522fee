// The shell's dialogs. Their templates are in the resource script; the controls are found by
// class and caption, so the dialogs only rely on the texts the user sees.
#include "shell/win32/dialogs.h"

#include <cstring>

#include "base/win32/focus_return.h"
#include "base/resource_ids.h"
#include "shell/win32/app_record.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

struct ListDialogData {
  // Borrowed from the caller, which outlives the dialog: DialogBoxParamA returns only after the
  // dialog has ended.
  const std::vector<std::string>* names;
  int result;
};

// Finds the first child of class ListBox, so the template may give the list whatever id it likes;
// null means there is none, and the dialog then opens without names.
HWND FindListBox(HWND dialog) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[32] = {0};
    GetClassNameA(c, cls, sizeof cls);
    if (!lstrcmpiA(cls, "ListBox")) return c;
  }
  return nullptr;
}

std::string CaptionOf(HWND control) {
  char text[64] = {0};
  GetWindowTextA(control, text, sizeof text);
  return text;
}

// Serves both the modified-files and the load-error dialog; the caption of the clicked button, not
// the template, tells which answer is meant.
INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored the pointer, and some messages arrive before that, so only
  // the WM_INITDIALOG case uses it, after setting it from lp.
  auto* data = reinterpret_cast<ListDialogData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      data = reinterpret_cast<ListDialogData*>(lp);
      if (HWND list = FindListBox(dialog))
        for (const auto& n : *data->names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
      return TRUE;
    }
    case WM_COMMAND: {
      // BN_CLICKED is 0, so this also lets through the IDOK and IDCANCEL commands that the dialog
      // manager makes from Enter and Esc.
      if (HIWORD(wp) != BN_CLICKED) break;
      int id = LOWORD(wp);
      HWND control = reinterpret_cast<HWND>(lp);
      std::string caption = control ? CaptionOf(control) : std::string();
      // Has to be negative, because 0 is a real answer: SaveAll is the first value of the
      // enumeration.
      int result = -1;
      // Captions are tried in order, each paired with its id, so a button reading "&Forget" means
      // Forget (1) even if its id is IDOK. IDOK under another caption gives 0, which the
      // modified-files dialog reads as SaveAll and the load-error dialog ignores.
      if (caption == "&Save all") result = static_cast<int>(ModifiedFilesChoice::SaveAll);
      else if (caption == "&Forget") result = static_cast<int>(ModifiedFilesChoice::Forget);
      else if (caption == "&Cancel" || id == IDCANCEL) result = static_cast<int>(ModifiedFilesChoice::Cancel);
      else if (caption == "&Continue" || id == IDOK) result = 0;
      if (result >= 0) {
        EndDialog(dialog, result);
        return TRUE;
      }
      break;
    }
    case WM_CLOSE:
      // Closing the window counts as Cancel, so it never chooses to save or to forget.
      EndDialog(dialog, static_cast<int>(ModifiedFilesChoice::Cancel));
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

// The about box is modeless, so it ends with DestroyWindow; EndDialog is for the modal dialogs
// here.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, "Vexal version 0.1, for 32-bit Windows");
      SetDlgItemTextA(dialog, IDC_ABOUT_TEXT,
                      "An environment for writing, building, debugging and keeping every revision of C programs.");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        DestroyWindow(dialog);
        // The record is cleared only if it still names this box, so that closing one box cannot
        // drop the handle of another.
        if (App().aboutBox == dialog) App().aboutBox = nullptr;
        return TRUE;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(dialog);
      if (App().aboutBox == dialog) App().aboutBox = nullptr;
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

// Edits the caller's ExecuteRequest in place: WM_INITDIALOG fills the controls from it, and only
// IDOK writes them back.
INT_PTR CALLBACK ExecuteProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* r = reinterpret_cast<ExecuteRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      r = reinterpret_cast<ExecuteRequest*>(lp);
      if (!r->title.empty()) SetWindowTextA(dialog, r->title.c_str());
      SetDlgItemTextA(dialog, IDC_EXECUTE_PROGRAM, r->program.c_str());
      SetDlgItemTextA(dialog, IDC_EXECUTE_ARGUMENTS, r->arguments.c_str());
      SetDlgItemTextA(dialog, IDC_EXECUTE_DIRECTORY, r->directory.c_str());
      // Relies on the three radio buttons having consecutive ids in the order of the option
      // values: option 2 checks IDC_EXECUTE_JUST_RUN + 2, the return code button.
      CheckRadioButton(dialog, IDC_EXECUTE_JUST_RUN, IDC_EXECUTE_RETURN_CODE, IDC_EXECUTE_JUST_RUN + r->option);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // One buffer serves the three fields in turn, each copied out before the next is read; a
        // field holds at most 1023 characters plus the terminator.
        char buf[1024];
        GetDlgItemTextA(dialog, IDC_EXECUTE_PROGRAM, buf, sizeof buf);
        r->program = buf;
        GetDlgItemTextA(dialog, IDC_EXECUTE_ARGUMENTS, buf, sizeof buf);
        r->arguments = buf;
        GetDlgItemTextA(dialog, IDC_EXECUTE_DIRECTORY, buf, sizeof buf);
        r->directory = buf;
        // If no button is checked, option keeps the value it came in with.
        for (int i = 0; i < 3; ++i)
          if (IsDlgButtonChecked(dialog, IDC_EXECUTE_JUST_RUN + i) == BST_CHECKED) r->option = i;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        // Nothing is copied back here, so the caller's request stays as it was.
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

// A dialog that could not be created returns something other than IDOK too, so the caller sees a
// failure as a Cancel.
bool ShowExecuteDialog(ExecuteRequest& request) {
  return DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_EXECUTE), App().frame, win32::GuardedDialogProc<ExecuteProc>,
                         reinterpret_cast<LPARAM>(&request)) == IDOK;
}

ModifiedFilesChoice ShowModifiedFilesDialog(const std::vector<std::string>& names) {
  ListDialogData data{&names, 0};
  // EndDialog's value comes back as the number of the choice: 0 SaveAll, 1 Forget, 2 Cancel. A
  // negative value is therefore free to mean that the dialog could not be shown.
  INT_PTR r = DialogBoxParamA(App().instance, MAKEINTRESOURCEA(8200), App().frame, win32::GuardedDialogProc<ListDialogProc>,
                              reinterpret_cast<LPARAM>(&data));
  if (r < 0) {
    // Without the template, ask plainly rather than lose the user's work.
    std::string text = "Save the modified files?\n";
    for (const auto& n : names) text += "\n" + n;
    // A named object, so that it lives until the message box has closed; an unnamed temporary
    // would be gone before the box opened.
    const FocusReturn focus;
    int a = MessageBoxA(App().frame, text.c_str(), "Modified files", MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
    // Anything but Yes or No, including the 0 of a message box that failed, becomes Cancel, which
    // discards nothing.
    return a == IDYES ? ModifiedFilesChoice::SaveAll : a == IDNO ? ModifiedFilesChoice::Forget : ModifiedFilesChoice::Cancel;
  }
  return static_cast<ModifiedFilesChoice>(r);
}

void ShowLoadErrorDialog(const std::vector<std::string>& missing) {
  ListDialogData data{&missing, 0};
  INT_PTR r = DialogBoxParamA(App().instance, MAKEINTRESOURCEA(14000), App().frame, win32::GuardedDialogProc<ListDialogProc>,
                              reinterpret_cast<LPARAM>(&data));
  // Only failure matters here: the dialog just informs, so whichever button closed it is ignored.
  if (r < 0) {
    std::string text = "Impossible to reload the following files\n";
    for (const auto& n : missing) text += "\n" + n;
    const FocusReturn focus;
    MessageBoxA(App().frame, text.c_str(), "Load error", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  }
}

// Returns at once with the box still open, or null if it could not be created; AboutProc later
// clears App().aboutBox if it holds this handle.
HWND ShowAboutBox(HWND owner) {
  HWND box = CreateDialogParamA(App().instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, win32::GuardedDialogProc<AboutProc>, 0);
  if (box) ShowWindow(box, SW_SHOW);
  return box;
}

}  // namespace vexal
