// The text question is built in memory: a prompt, an edit line and OK/Cancel.
#include "shell/win32/input_dialog.h"
#include "platform/win32/procedure_guard.h"

#include <cstring>
#include <vector>

namespace vexal {

namespace {

// Lives on AskText's stack and is reached through a raw pointer, which holds only because the
// dialog is modal: AskText cannot return before it ends.
struct AskData {
  std::string prompt, initial, answer;
};

// The dialog manager expects each item template on a DWORD boundary. The vector counts WORDs, so
// an odd size is two bytes off: 27 becomes 28.
void AlignDword(std::vector<WORD>& t) {
  if (t.size() % 2) t.push_back(0);
}

// Widens each byte to one UTF-16 unit and ends with a zero. The unsigned char keeps bytes above
// 127 from being sign-extended to 0xFFxx.
void AddText(std::vector<WORD>& t, const std::string& s) {
  for (unsigned char c : s) t.push_back(c);
  t.push_back(0);
}

void AddItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
             const std::string& text) {
  AlignDword(t);
  DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
  const WORD* w = reinterpret_cast<const WORD*>(&item);
  t.insert(t.end(), w, w + sizeof item / sizeof(WORD));
  // 0xFFFF says that a predefined class number follows instead of a class name: 0x0080 button,
  // 0x0081 edit, 0x0082 static.
  t.push_back(0xFFFF);
  t.push_back(cls);
  AddText(t, text);
  t.push_back(0);  // no creation data
}

// The data pointer is null until WM_INITDIALOG stores it, so earlier messages must not touch it.
INT_PTR CALLBACK AskProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<AskData*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      data = reinterpret_cast<AskData*>(lp);
      SetDlgItemTextA(dialog, 100, data->prompt.c_str());
      SetDlgItemTextA(dialog, 101, data->initial.c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // An answer longer than 1023 characters is cut to fit.
        char buf[1024] = {0};
        GetDlgItemTextA(dialog, 101, buf, sizeof buf);
        data->answer = buf;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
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

std::optional<std::string> AskText(HWND owner, const std::string& title, const std::string& prompt,
                                   const std::string& initial) {
  std::vector<WORD> t;
  // The item count of 4 must match the AddItem calls below, and DS_SETFONT requires the point size
  // and face name after the title.
  DLGTEMPLATE dt{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, 0, 0, 240, 64};
  const WORD* w = reinterpret_cast<const WORD*>(&dt);
  t.insert(t.end(), w, w + sizeof dt / sizeof(WORD));
  t.push_back(0);  // no menu
  t.push_back(0);  // standard class
  AddText(t, title);
  t.push_back(8);
  AddText(t, "MS Shell Dlg");
  AddItem(t, SS_LEFT, 7, 7, 226, 10, 100, 0x0082, "");
  AddItem(t, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 226, 13, 101, 0x0081, "");
  AddItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 42, 50, 14, IDOK, 0x0080, "OK");
  AddItem(t, BS_PUSHBUTTON | WS_TABSTOP, 183, 42, 50, 14, IDCANCEL, 0x0080, "Cancel");
  AskData data{prompt, initial, {}};
  INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()), owner,
                                      win32::GuardedDialogProc<AskProc>, reinterpret_cast<LPARAM>(&data));
  // Cancel and a dialog that could not be created both give nothing; OK on an empty line gives an
  // empty string.
  if (r != IDOK) return std::nullopt;
  return data.answer;
}

}  // namespace vexal
