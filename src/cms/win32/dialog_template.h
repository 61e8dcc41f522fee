// Dialogs of the Versions menu are laid out in code: a title, a size in dialog units and the
// controls, turned into an in-memory template and run modally.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace vexal::cms::win32 {

// Window classes of dialog controls by their atoms.
inline constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kComboBox = 0x0085;

struct DialogItem {
  WORD cls;
  DWORD style;
  short x, y, cx, cy;
  WORD id;
  std::string text;
};

struct DialogLayout {
  std::string title;
  short cx, cy;
  std::vector<DialogItem> items;

  DialogLayout& Label(short x, short y, short cx, const std::string& text, WORD id = 0xFFFF);
  DialogLayout& Edit(short x, short y, short cx, WORD id, DWORD style = ES_AUTOHSCROLL);
  DialogLayout& Text(short x, short y, short cx, short cy, WORD id, bool readOnly);  // multi-line
  DialogLayout& Check(short x, short y, short cx, WORD id, const std::string& text);
  DialogLayout& Button(short x, short y, short cx, WORD id, const std::string& text, bool isDefault = false);
  DialogLayout& List(short x, short y, short cx, short cy, WORD id, bool multiple);
  DialogLayout& Combo(short x, short y, short cx, WORD id);
};

// Runs the dialog with `procedure` (wrapped so no exception leaves it); lParam of
// WM_INITDIALOG is `parameter`.
INT_PTR RunDialog(HWND owner, const DialogLayout& layout, DLGPROC procedure, LPARAM parameter);

// Helpers for the dialog procedures.
std::string ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);
bool Checked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool on);
void FillList(HWND dialog, int id, const std::vector<std::string>& lines);
std::vector<int> SelectedRows(HWND dialog, int id);  // of a list box, single or multiple choice

}  // namespace vexal::cms::win32
