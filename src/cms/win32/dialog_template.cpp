// In-memory dialog templates; see dialog_template.h.
#include "cms/win32/dialog_template.h"

namespace vexal::cms::win32 {

namespace {

// Turns a list of controls into a binary dialog template of 16-bit words and runs it as a modal
// dialog. The chained DialogLayout calls append controls in order, and that order is also the tab
// order. RunDialog then writes the header, the title, the font and each control into one vector,
// using the two helpers here for padding and text. The remaining functions are called from dialog
// procedures while the dialog is open and reach its controls by id.
void Align(std::vector<WORD>& t) {
  if (t.size() % 2) t.push_back(0);
}

// Template strings are UTF-16, so each byte is widened to one word. Reading the bytes as unsigned
// keeps 0xE9 as 0x00E9 instead of sign-extending it to 0xFFE9. An empty string still writes its
// terminator.
void AddText(std::vector<WORD>& t, const std::string& s) {
  for (unsigned char c : s) t.push_back(c);
  t.push_back(0);
}

}  // namespace

DialogLayout& DialogLayout::Label(short x, short y, short w, const std::string& text, WORD id) {
  // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
  items.push_back({kStatic, SS_LEFT | SS_NOPREFIX, x, y, w, 9, id, text});
  return *this;
}
DialogLayout& DialogLayout::Edit(short x, short y, short w, WORD id, DWORD style) {
  items.push_back({kEdit, style | WS_BORDER | WS_TABSTOP, x, y, w, 12, id, ""});
  return *this;
}
DialogLayout& DialogLayout::Text(short x, short y, short w, short h, WORD id, bool readOnly) {
  // ES_WANTRETURN makes Enter start a new line here; without it, Enter would press the default
  // button.
  items.push_back({kEdit,
                   ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
                       (readOnly ? ES_READONLY : 0u),
                   x, y, w, h, id, ""});
  return *this;
}
DialogLayout& DialogLayout::Check(short x, short y, short w, WORD id, const std::string& text) {
  items.push_back({kButton, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, w, 10, id, text});
  return *this;
}
DialogLayout& DialogLayout::Button(short x, short y, short w, WORD id, const std::string& text, bool isDefault) {
  items.push_back({kButton, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, x, y, w, 14, id, text});
  return *this;
}
DialogLayout& DialogLayout::List(short x, short y, short w, short h, WORD id, bool multiple) {
  items.push_back({kListBox,
                   LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP |
                       (multiple ? LBS_EXTENDEDSEL : 0u),
                   x, y, w, h, id, ""});
  return *this;
}
DialogLayout& DialogLayout::Combo(short x, short y, short w, WORD id) {
  // The height of 120 includes the dropped-down list, not only the closed field.
  items.push_back({kComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y, w, 120, id, ""});
  return *this;
}

INT_PTR RunDialog(HWND owner, const DialogLayout& layout, DLGPROC procedure, LPARAM parameter) {
  std::vector<WORD> t;
  // DS_SETFONT promises a point size and a face name after the title, and the item count must
  // equal the number of items written below.
  DLGTEMPLATE dt{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                 static_cast<WORD>(layout.items.size()), 0, 0, layout.cx, layout.cy};
  const WORD* w = reinterpret_cast<const WORD*>(&dt);
  t.insert(t.end(), w, w + sizeof dt / sizeof(WORD));
  t.push_back(0);  // no menu
  t.push_back(0);  // the standard class
  AddText(t, layout.title);
  t.push_back(8);
  AddText(t, "MS Shell Dlg");
  for (const DialogItem& i : layout.items) {
    // Each item must start on a DWORD boundary. With the title "Put" the header takes 9 + 2 + 4 +
    // 1 + 13 = 29 words, so one zero is added.
    Align(t);
    DLGITEMTEMPLATE item{i.style | WS_CHILD | WS_VISIBLE, 0, i.x, i.y, i.cx, i.cy, i.id};
    const WORD* iw = reinterpret_cast<const WORD*>(&item);
    t.insert(t.end(), iw, iw + sizeof item / sizeof(WORD));
    // 0xFFFF says that the next word is a class atom and not the start of a class name.
    t.push_back(0xFFFF);
    t.push_back(i.cls);
    AddText(t, i.text);
    t.push_back(0);  // no creation data
  }
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()), owner, procedure,
                                 parameter);
}

std::string ItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  const int length = item ? GetWindowTextLengthA(item) : 0;
  // One extra character leaves room for the terminator, which the resize below cuts off again. A
  // missing control gives an empty string.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (item) GetWindowTextA(item, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void SetItemText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void SetChecked(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// List boxes made by DialogLayout are not sorted, so row n stays lines[n] and callers can index
// their own data by row.
void FillList(HWND dialog, int id, const std::vector<std::string>& lines) {
  SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
  for (const auto& line : lines) SendDlgItemMessageA(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

std::vector<int> SelectedRows(HWND dialog, int id) {
  std::vector<int> rows;
  HWND list = GetDlgItem(dialog, id);
  if (!list) return rows;
  // The two kinds of list box answer different messages: LB_GETSELCOUNT fails on a single-choice
  // list, so the style is tested first.
  if (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
    const int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    if (count > 0) {
      rows.resize(static_cast<size_t>(count));
      SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
    }
  } else {
    const int row = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (row != LB_ERR) rows.push_back(row);
  }
  return rows;
}

}  // namespace vexal::cms::win32
