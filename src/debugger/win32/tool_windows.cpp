// The debugger's four tool windows: machine state, machine instructions, memory and watches.
// Each is a captioned, resizable window owned by the frame, with a list in the fixed-pitch
// font whose changed lines are marked (red, or bold for watches) and whose right click opens
// the window's popup menu. The function keys go to the frame, so the step keys keep working.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/views/instruction_view.h"
#include "debugger/views/register_view.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_view_ids.h"
#include "debugger/win32/views_state.h"
#include "platform/win32/procedure_guard.h"
#include "shell/output/win32/output_client.h"
#include "platform/prompt.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {

constexpr char kMachineStateClass[] = "MachineState";
constexpr char kInstructionsClass[] = "Disassem";
constexpr char kMemoryClass[] = "wMemory";
constexpr char kWatchClass[] = "Watch";
constexpr char kValueClass[] = "VexalValue";
constexpr int kValueListId = 9003;
constexpr int kWatchEntryId = 9002;
constexpr COLORREF kChangedColour = RGB(255, 0, 0);
// Item data that SetLines stores with a marked line and DrawItem looks for when it paints.
constexpr LRESULT kMarked = 1;
constexpr int kFieldHeight = 22;

enum class MarkStyle { kRed, kBold };

HFONT FixedFont() { return static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)); }

// One stored procedure serves all the lists, because they are of the same window class and so had
// the same one before ListProc replaced it.
WNDPROC& OldListProc() {
  static WNDPROC proc = nullptr;
  return proc;
}
WNDPROC& OldEditProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

// The function keys of a tool window go to the frame (message 4194 with the key code).
bool ForwardFunctionKey(UINT message, WPARAM wp, LPARAM lp) {
  if (message != WM_KEYDOWN || wp < VK_F1 || wp > VK_F9) return false;
  SendMessageA(App().frame, kMsgToolKey, wp, lp);
  return true;
}

LRESULT ListMessage(HWND list, UINT message, WPARAM wp, LPARAM lp) {
  if (ForwardFunctionKey(message, wp, lp)) return 0;
  // Insert opens the watch dialog just in the watch window; in the other lists the key takes its
  // usual course.
  if (message == WM_KEYDOWN && wp == VK_INSERT && GetParent(list) == Views().watchWindow) {
    ShowWatchDialog();
    return 0;
  }
  return CallWindowProcA(OldListProc(), list, message, wp, lp);
}

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wp, LPARAM lp) {
  return win32::detail::Guard<LRESULT>(list, [&] { return ListMessage(list, message, wp, lp); });
}

// Enter in a field is the window's IDOK.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wp, LPARAM lp) {
  if (ForwardFunctionKey(message, wp, lp)) return 0;
  if (message == WM_KEYDOWN && wp == VK_RETURN) {
    SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(IDOK, 0), reinterpret_cast<LPARAM>(edit));
    return 0;
  }
  // Enter also arrives as a character, which a single-line edit field would answer with a beep.
  if (message == WM_CHAR && wp == '\r') return 0;
  return CallWindowProcA(OldEditProc(), edit, message, wp, lp);
}

// The list is born 10 by 10 and gets its real size from the WM_SIZE that Ensure sends.
// LBS_HASSTRINGS makes the owner-drawn list keep its texts, which DrawItem asks for when it
// paints.
HWND MakeList(HWND parent, int id) {
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                  LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                              0, 0, 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), App().instance,
                              nullptr);
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(FixedFont()), FALSE);
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
  // Noted for the first list only. A later list would bring the same value.
  if (!OldListProc()) OldListProc() = old;
  return list;
}

HWND MakeField(HWND parent, int id) {
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | WS_TABSTOP, 0, 0, 10,
                              10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), App().instance, nullptr);
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FixedFont()), FALSE);
  // The limit fits the readers of the field: the watch entry is read into 130 bytes, the memory
  // address into 200.
  SendMessageA(edit, EM_LIMITTEXT, 128, 0);
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
  if (!OldEditProc()) OldEditProc() = old;
  return edit;
}

struct MarkedLine {
  std::string text;
  bool marked = false;
};

// Replaces the list's lines, keeping the scroll position when the count is unchanged.
void SetLines(HWND list, const std::vector<MarkedLine>& lines, int select = -1) {
  if (!list) return;
  // Read before the reset, which empties the list and takes the scroll position with it.
  int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  // Drawing is off while the list is emptied and filled, so that the user does not see it flicker.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const MarkedLine& l : lines) {
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.text.c_str()));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), l.marked ? kMarked : 0);
  }
  // Selecting a line scrolls it into view, which would fight with putting the old top line back,
  // so it is one or the other.
  if (select >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
  else SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  // Turning redraw on again does not paint what changed in the meantime.
  InvalidateRect(list, nullptr, TRUE);
}

// The system asks for the height while the list is being created, before its font is set. The
// height is therefore taken from the same font on a screen device context.
void MeasureItem(MEASUREITEMSTRUCT* m) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FixedFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  m->itemHeight = static_cast<UINT>(tm.tmHeight);
}

// Made from the fixed font at the first call and kept until the program ends, so callers must not
// delete it.
HFONT BoldFixedFont() {
  static HFONT bold = [] {
    LOGFONTA lf{};
    GetObjectA(FixedFont(), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&lf);
  }();
  return bold;
}

// A watch line is "name\tvalue": the name in the left half, the value in the right.
void DrawItem(const DRAWITEMSTRUCT* d, MarkStyle style) {
  // An empty list with the focus is drawn with item number -1, for which there is no text to
  // fetch.
  if (d->itemID == static_cast<UINT>(-1)) return;
  char text[1024] = {0};
  // LB_GETTEXT takes no buffer size, so the length is asked for first. A line of 1024 characters
  // or more is drawn blank.
  if (SendMessageA(d->hwndItem, LB_GETTEXTLEN, d->itemID, 0) < static_cast<LRESULT>(sizeof text))
    SendMessageA(d->hwndItem, LB_GETTEXT, d->itemID, reinterpret_cast<LPARAM>(text));
  bool marked = d->itemData == static_cast<ULONG_PTR>(kMarked);
  bool selected = (d->itemState & ODS_SELECTED) != 0;
  // The background is painted first because the text is drawn transparently. On a selected line
  // the highlight colours win over the red mark.
  FillRect(d->hDC, &d->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  COLORREF colour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                    : (marked && style == MarkStyle::kRed) ? kChangedColour : GetSysColor(COLOR_WINDOWTEXT);
  SetTextColor(d->hDC, colour);
  SetBkMode(d->hDC, TRANSPARENT);
  HGDIOBJ old = SelectObject(d->hDC, marked && style == MarkStyle::kBold ? BoldFixedFont() : FixedFont());
  std::string s = text;
  RECT r = d->rcItem;
  r.left += 2;
  std::size_t tab = s.find('\t');
  if (tab != std::string::npos) {
    RECT name = r;
    // For an item from 0 to 402, `r` begins at 2, the name ends at 202 and the value starts at
    // 206.
    name.right = (r.left + r.right) / 2;
    DrawTextA(d->hDC, s.c_str(), static_cast<int>(tab), &name, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    RECT value = r;
    value.left = name.right + 4;
    DrawTextA(d->hDC, s.c_str() + tab + 1, -1, &value, DT_SINGLELINE | DT_NOPREFIX);
  } else {
    DrawTextA(d->hDC, s.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
  }
  // The device context belongs to the list, so its own font goes back in.
  SelectObject(d->hDC, old);
  if (d->itemState & ODS_FOCUS) DrawFocusRect(d->hDC, &d->rcItem);
}

int ListHeightInLines(HWND list) {
  RECT r;
  GetClientRect(list, &r);
  int h = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  // A client height of 200 with lines of 15 gives 13. The result is at least 1, or 10 when the
  // list reports no line height.
  return h > 0 ? std::max(1, static_cast<int>(r.bottom) / h) : 10;
}

int ListWidthInChars(HWND list) {
  RECT r;
  GetClientRect(list, &r);
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, FixedFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // In a fixed-pitch font the average width is the width of each character: 640 pixels at 8 give
  // 80.
  return tm.tmAveCharWidth > 0 ? static_cast<int>(r.right) / tm.tmAveCharWidth : 40;
}

// An id of 0 stands for a separator. The choice comes back to `window` as WM_COMMAND, where
// ToolProc carries it out.
void Popup(HWND window, LPARAM lp, const std::vector<std::pair<UINT, std::string>>& items, const std::vector<UINT>& checked) {
  HMENU menu = CreatePopupMenu();
  for (const auto& [id, text] : items) {
    if (id == 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING | (std::find(checked.begin(), checked.end(), id) != checked.end() ? MF_CHECKED : 0), id,
                  text.c_str());
  }
  // The cast to short keeps the sign: on a monitor left of or above the main one the coordinates
  // are negative.
  POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  // A menu asked for from the keyboard comes with -1 in place of a position.
  if (lp == -1) GetCursorPos(&p);
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, p.x, p.y, 0, window, nullptr);
  DestroyMenu(menu);
}

// Where a tool window goes: over the pane's list area, its right half, or the lower third of
// the editor area.
enum class Place { kPane, kPaneRight, kEditorLowerThird, kEditorRight };

// Works in screen coordinates. The starting rectangle remains when the pane, the frame or the
// editor area it asks for is not there.
RECT Placement(Place where) {
  RECT r{100, 100, 600, 400};
  HWND pane = output::OutputWindow();
  RECT client;
  if (where == Place::kPane || where == Place::kPaneRight) {
    if (pane && IsWindowVisible(pane)) {
      GetWindowRect(pane, &r);
      // A pane lower than 120 pixels is too small to cover usefully, so the window takes the 160
      // pixels above the pane's bottom edge.
      if (r.bottom - r.top < 120) r.top = r.bottom - 160;
    } else if (App().frame) {
      GetWindowRect(App().frame, &r);
      r.top = r.bottom - 200;
    }
    if (where == Place::kPaneRight) r.left = (r.left + r.right) / 2;
    return r;
  }
  if (App().mdiClient && GetWindowRect(App().mdiClient, &client)) {
    r = client;
    if (where == Place::kEditorLowerThird) r.top = r.bottom - (r.bottom - r.top) / 3;
    else r.left = r.right - std::min<LONG>(260, (r.right - r.left) / 2);
  }
  return r;
}

HWND MakeToolWindow(const char* cls, const char* title, Place where) {
  RECT r = Placement(where);
  // For a window that is no child, the parent argument names the owner: the tool window stays
  // above the frame and goes when the frame is destroyed. It is created hidden, and Reveal shows
  // it.
  HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, cls, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, App().frame, nullptr, App().instance, nullptr);
  return w;
}

// Shows the window above the frame without taking the focus (the frame may have come to the
// top after the window was shown last).
void Reveal(HWND w) {
  if (!w) return;
  ShowWindow(w, SW_SHOWNOACTIVATE);
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  Views().flags |= kFlagShownOnce;
}

// ---- Machine state ----

void FillMachineState() {
  ViewsState& v = Views();
  // Like the other Fill functions that read the debuggee, this one does nothing while it runs, so
  // the window keeps the lines of the last halt.
  if (!v.cpu || !ViewsHaltedNow()) return;
  std::vector<MarkedLine> lines;
  for (const RegisterRow& row : RegisterRows(v.regs, v.previousRegs, v.hexRegisters)) {
    char text[64];
    std::snprintf(text, sizeof text, "%-4s %s", row.name.c_str(), row.value.c_str());
    lines.push_back({text, row.changed});
  }
  for (const FlagRow& f : FlagRows(v.regs, v.previousRegs))
    lines.push_back({std::string(f.set ? "[x] " : "[ ] ") + f.name, f.changed});
  char frame[64];
  std::snprintf(frame, sizeof frame, "Stack frame 0x%lx", static_cast<unsigned long>(v.regs.ebp));
  // Marked when an earlier halt is on record and its ebp was different.
  lines.push_back({frame, v.previousRegs && v.previousRegs->ebp != v.regs.ebp});
  FloatRegisters fpu{};
  // If the floating-point state cannot be read, both sections are left out and v.fpu keeps its old
  // value.
  if (v.session->GetFloatingPoint(fpu)) {
    v.fpu = fpu;
    lines.push_back({"FPU", false});
    for (const RegisterRow& row : FpuRows(fpu, v.previousFpu)) lines.push_back({row.name + " " + row.value, row.changed});
    lines.push_back({"MMX", false});
    for (const RegisterRow& row : MmxRows(fpu, v.previousFpu)) lines.push_back({row.name + " " + row.value, row.changed});
  }
  SetLines(GetDlgItem(v.cpu, IDC_DBG_REGISTERS), lines);
}

// ---- Machine instructions ----

std::vector<std::uint32_t>& InstructionAddresses() {
  static std::vector<std::uint32_t> addresses;
  return addresses;
}

void FillInstructions() {
  ViewsState& v = Views();
  if (!v.instructions || !ViewsHaltedNow()) return;
  InstructionOptions o;
  o.codeBytes = (v.flags & kFlagCodeBytes) != 0;
  o.sourceLines = (v.flags & kFlagSourceLines) != 0;
  o.sourceText = [](std::uint32_t module, std::uint32_t line) { return SourceLine(module, line); };
  // A breakAddress of 0 means that none is set, and eip takes its place.
  auto listing = ListInstructions(v.session->Info(), *v.session, &v.session->Engine().Breakpoints(), v.regs.eip,
                                  v.breakAddress ? v.breakAddress : v.regs.eip, o);
  if (!listing) return;  // the view keeps what it showed
  SetWindowTextA(v.instructions, listing->caption.c_str());
  std::vector<MarkedLine> lines;
  // Emptied and refilled together with the lines. If the two came apart, "Set next statement"
  // would jump to the address of another line.
  InstructionAddresses().clear();
  for (const InstructionLine& l : listing->lines) {
    lines.push_back({l.text, false});
    InstructionAddresses().push_back(l.hasAddress ? l.address : 0);
  }
  SetLines(GetDlgItem(v.instructions, IDC_DBG_INSTRUCTIONS), lines, listing->selected);
}

void SetNextStatementHere(HWND window) {
  ViewsState& v = Views();
  HWND list = GetDlgItem(window, IDC_DBG_INSTRUCTIONS);
  int at = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  // The selection is -1 when no line is chosen. The size check guards the lookup, and the address
  // can be used only while the debuggee is halted.
  if (at < 0 || static_cast<std::size_t>(at) >= InstructionAddresses().size() || !ViewsHaltedNow()) return;
  std::uint32_t address = InstructionAddresses()[static_cast<std::size_t>(at)];
  if (!address) return;
  Registers r;
  // The whole register set is read and written back with just eip changed, so the other registers
  // keep their values.
  if (!v.session->GetRegisters(r)) return;
  r.eip = address;
  if (!v.session->SetRegisters(r)) return;
  // The view's copy and the engine's position follow once the debuggee has accepted the change.
  // FillInstructions below reads v.regs and would otherwise show the old place.
  v.regs = r;
  v.session->Engine().MoveTo(address);
  char text[64];
  std::snprintf(text, sizeof text, "Program counter changed to 0x%x", address);
  output::ShowStatus(text);
  FillInstructions();
}

// ---- Memory ----

MemoryFormat CurrentMemoryFormat() {
  std::uint32_t f = Views().flags;
  // Longs are tested first, so they win if more than one format bit is set.
  if (f & kFlagMemLongs) return MemoryFormat::kLongs;
  if (f & kFlagMemShorts) return MemoryFormat::kShorts;
  return MemoryFormat::kBytes;  // also with every format bit clear
}

void FillMemoryDump() {
  ViewsState& v = Views();
  if (!v.memoryWindow || !ViewsHaltedNow()) return;
  HWND list = GetDlgItem(v.memoryWindow, IDC_DBG_MEMORY_DUMP);
  if (v.memoryText.empty()) return;
  EvalContext c = ViewContext();
  // The text is parsed again at each refresh, so an address that depends on the debuggee's state
  // is worked out anew after each halt.
  MemoryAddress a = ParseMemoryAddress(c, v.memoryText);
  if (!a.ok) {
    // The error takes the place of the dump, and the text stays in the field to be corrected.
    SetLines(list, {{a.error, false}});
    return;
  }
  MemoryFormat f = CurrentMemoryFormat();
  // Line length follows the width of the list at this moment. Resizing the window does not fill it
  // again, so a new width shows at the next refresh.
  int items = MemoryItemsPerLine(f, ListWidthInChars(list));
  std::vector<MarkedLine> lines;
  // Twice the visible lines are asked for, so that there is something to scroll to: a list 13
  // lines high gets 26.
  for (const MemoryLine& l : v.memory.Dump(*v.session, a.address, f, (v.flags & kFlagMemBase10) != 0, items,
                                           2 * ListHeightInLines(list)))
    lines.push_back({l.text, l.changed});
  SetLines(list, lines);
}

void NewMemoryDump(HWND window) {
  char text[200] = {0};
  GetDlgItemTextA(window, IDC_DBG_MEMORY_ADDRESS, text, sizeof text);
  Views().memoryText = text;
  // Forget precedes the refill whenever the address, the format or the number base changes; an
  // ordinary refresh after a halt skips it.
  Views().memory.Forget();
  FillMemoryDump();
}

// ---- Watches ----

}  // namespace

// Unlike the other Fill functions it does not ask for a halt, because it shows stored values and
// reads nothing from the debuggee.
void FillWatchWindow() {
  ViewsState& v = Views();
  if (!v.watchWindow) return;
  std::vector<MarkedLine> lines;
  const auto& all = v.watches.Watches();
  // The order is turned round, so row n shows entry size - 1 - n: with three watches, row 0 is
  // entry 2. The double-click in ToolProc counts back the same way, and the two must change
  // together.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {  // oldest at the top
    std::string value = it->valueText;
    // A list line cannot break, so a value of several lines is joined with blanks.
    std::replace(value.begin(), value.end(), '\n', ' ');
    lines.push_back({it->text + "\t" + value, it->changed});
  }
  SetLines(GetDlgItem(v.watchWindow, IDC_DBG_WATCH_LIST), lines);
}

namespace {

// Serves all five window classes and tells them apart by the handles in ViewsState. While a window
// is being created its handle is not stored yet, so none of the tests holds. The machine state has
// no test of its own: it is what remains when the other four fail.
LRESULT ToolProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  ViewsState& v = Views();
  bool isWatch = w == v.watchWindow, isMemory = w == v.memoryWindow, isCode = w == v.instructions,
       isValue = w == v.valueWindow;
  switch (message) {
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
      return TRUE;
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), isWatch || isValue ? MarkStyle::kBold : MarkStyle::kRed);
      return TRUE;
    case WM_SIZE: {
      int width = LOWORD(lp), height = HIWORD(lp);
      // The watch window's entry has an id of its own. In a window without a field the lookup
      // gives null and the list takes all the room.
      HWND field = GetDlgItem(w, isWatch ? kWatchEntryId : IDC_DBG_MEMORY_ADDRESS);
      int top = 0;
      if (field && (isWatch || isMemory)) {
        MoveWindow(field, 0, 0, width, kFieldHeight, TRUE);
        top = kFieldHeight;
      }
      HWND list = GetWindow(w, GW_CHILD);
      // With a field, a window of 300 by 200 gives the field 300 by 22 and the list 300 by 178.
      // The max keeps the height from going below 0 in a very low window.
      for (; list; list = GetWindow(list, GW_HWNDNEXT))
        if (list != field) MoveWindow(list, 0, top, width, std::max(0, height - top), TRUE);
      return 0;
    }
    // The children's procedures handle the keys, so the focus is passed on to the first child.
    case WM_SETFOCUS: {
      HWND first = GetWindow(w, GW_CHILD);
      if (first) SetFocus(first);
      if (isCode) v.flags |= kFlagInstructionFocus;
      return 0;
    }
    case WM_ACTIVATE:
      if (isCode) {
        // Activation is watched as well as focus, so that the flag goes off when the user turns to
        // another window; Step in depends on it.
        if (LOWORD(wp) == WA_INACTIVE) v.flags &= ~kFlagInstructionFocus;
        else v.flags |= kFlagInstructionFocus;
      }
      break;
    case WM_CONTEXTMENU:
      if (isValue) return 0;
      if (isWatch) {
        Popup(w, lp, {{IDM_DBG_WATCH_ADD, "Add watch\tIns"}, {IDM_DBG_WATCH_DELETE, "Delete watch\tDel"}}, {});
      } else if (isMemory) {
        std::vector<UINT> on;
        MemoryFormat f = CurrentMemoryFormat();
        on.push_back(f == MemoryFormat::kBytes ? IDM_DBG_MEM_BYTES : f == MemoryFormat::kShorts ? IDM_DBG_MEM_SHORTS
                                                                                               : IDM_DBG_MEM_LONGS);
        on.push_back(v.flags & kFlagMemBase10 ? IDM_DBG_MEM_BASE10 : IDM_DBG_MEM_BASE16);
        Popup(w, lp, {{IDM_DBG_MEM_BYTES, "Bytes"}, {IDM_DBG_MEM_SHORTS, "Shorts"}, {IDM_DBG_MEM_LONGS, "Longs"}, {0, ""},
                      {IDM_DBG_MEM_BASE10, "Base 10"}, {IDM_DBG_MEM_BASE16, "Base 16"}}, on);
      } else if (isCode) {
        std::vector<std::pair<UINT, std::string>> items{{IDM_DBG_CODE_BYTES, "Code bytes"},
                                                         {IDM_DBG_SOURCE_LINES, "Source annotation"}};
        HWND list = GetDlgItem(w, IDC_DBG_INSTRUCTIONS);
        int at = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        // The entry for the next statement appears only when the selected line has an address.
        if (at >= 0 && static_cast<std::size_t>(at) < InstructionAddresses().size() &&
            InstructionAddresses()[static_cast<std::size_t>(at)]) {
          char text[64];
          std::snprintf(text, sizeof text, "Set next statement at %x", InstructionAddresses()[static_cast<std::size_t>(at)]);
          items.push_back({0, ""});
          items.push_back({IDM_DBG_SET_NEXT_HERE, text});
        }
        std::vector<UINT> on;
        if (v.flags & kFlagCodeBytes) on.push_back(IDM_DBG_CODE_BYTES);
        if (v.flags & kFlagSourceLines) on.push_back(IDM_DBG_SOURCE_LINES);
        Popup(w, lp, items, on);
      } else {
        Popup(w, lp, {{IDM_DBG_REG_HEX, "Hex"}, {IDM_DBG_REG_DECIMAL, "Decimal"}},
              {v.hexRegisters ? static_cast<UINT>(IDM_DBG_REG_HEX) : static_cast<UINT>(IDM_DBG_REG_DECIMAL)});
      }
      return 0;
    case WM_COMMAND:
      if (isWatch && LOWORD(wp) == IDC_DBG_WATCH_LIST && HIWORD(wp) == LBN_DBLCLK) {
        int at = static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lp), LB_GETCURSEL, 0, 0));
        const auto& all = v.watches.Watches();
        // Expanding a value reads the debuggee, which has to be halted for that.
        if (at >= 0 && static_cast<std::size_t>(at) < all.size() && ViewsHaltedNow()) {
          EvalContext c = ViewContext();
          ShowValueWindow(c, all[all.size() - 1 - static_cast<std::size_t>(at)].text);  // oldest at the top
        }
        return 0;
      }
      switch (LOWORD(wp)) {
        // Comes from EditProc when Enter is pressed in the field.
        case IDOK:
          if (isMemory) NewMemoryDump(w);
          if (isWatch) {
            char text[130] = {0};
            GetDlgItemTextA(w, kWatchEntryId, text, sizeof text);
            // Cleared after the text has been copied, so the field is ready for the next watch
            // whether or not this one is accepted.
            SetDlgItemTextA(w, kWatchEntryId, "");
            if (text[0] && SetWatch(text) && App().activeDocumentWindow) {
              // An accepted watch sends the user back to the source. That brings the frame
              // forward, so the window is raised again; after a refusal the focus stays in the
              // field.
              SetFocus(App().activeDocumentWindow);
              Reveal(w);
            }
          }
          return 0;
        // Both entries open the same dialog, which adds and deletes watches.
        case IDM_DBG_WATCH_ADD:
        case IDM_DBG_WATCH_DELETE: ShowWatchDialog(); return 0;
        case IDM_DBG_CODE_BYTES: v.flags ^= kFlagCodeBytes; FillInstructions(); return 0;
        case IDM_DBG_SOURCE_LINES: v.flags ^= kFlagSourceLines; FillInstructions(); return 0;
        case IDM_DBG_SET_NEXT_HERE: SetNextStatementHere(w); return 0;
        case IDM_DBG_MEM_BYTES:
        case IDM_DBG_MEM_SHORTS:
        case IDM_DBG_MEM_LONGS:
          // All three bits are cleared before one is set, since the formats exclude each other.
          v.flags &= ~(kFlagMemBytes | kFlagMemShorts | kFlagMemLongs);
          v.flags |= LOWORD(wp) == IDM_DBG_MEM_BYTES ? kFlagMemBytes : LOWORD(wp) == IDM_DBG_MEM_SHORTS ? kFlagMemShorts : kFlagMemLongs;
          v.memory.Forget();
          FillMemoryDump();
          return 0;
        case IDM_DBG_MEM_BASE10:
        case IDM_DBG_MEM_BASE16:
          v.flags &= ~(kFlagMemBase10 | kFlagMemBase16);
          v.flags |= LOWORD(wp) == IDM_DBG_MEM_BASE10 ? kFlagMemBase10 : kFlagMemBase16;
          v.memory.Forget();
          FillMemoryDump();
          return 0;
        case IDM_DBG_REG_HEX:
        case IDM_DBG_REG_DECIMAL:
          v.hexRegisters = LOWORD(wp) == IDM_DBG_REG_HEX;
          FillMachineState();
          return 0;
        default: break;
      }
      break;
    case WM_CLOSE:  // closing only hides
      ShowWindow(w, SW_HIDE);
      // The value window is the exception: it is destroyed, and its cleared handle makes Ensure
      // build a new one. The others keep their handle and content, and lose the flag that has
      // RefreshToolWindows fill them.
      if (isValue) {
        DestroyWindow(w);
        v.valueWindow = nullptr;
      } else if (isWatch) v.flags &= ~kFlagWatches;
      else if (isMemory) v.flags &= ~kFlagMemory;
      else if (isCode) v.flags &= ~(kFlagInstructions | kFlagInstructionFocus);
      else v.flags &= ~kFlagMachineState;
      if (App().activeDocumentWindow) SetFocus(App().activeDocumentWindow);
      return 0;
    default: break;
  }
  return DefWindowProcA(w, message, wp, lp);
}

LRESULT CALLBACK AnyToolProc(HWND w, UINT message, WPARAM wp, LPARAM lp) { return ToolProc(w, message, wp, lp); }

}  // namespace

// Must run before a tool window is first shown, because Ensure creates its windows by these class
// names.
void RegisterToolClasses() {
  for (const char* cls : {kMachineStateClass, kInstructionsClass, kMemoryClass, kWatchClass, kValueClass}) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = win32::GuardedWindowProc<AnyToolProc>;
    wc.hInstance = App().instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The added 1 is how a window class tells a system colour number from a brush handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = cls;
    RegisterClassA(&wc);
  }
}

namespace {

// Creates the tool window once: `fill` adds its controls; then its layout is set.
template <class Fill>
bool Ensure(HWND& window, const char* cls, const char* title, Place where, Fill fill) {
  // A hidden window still has its handle, so it is used again with its position and controls.
  if (window) return true;
  window = MakeToolWindow(cls, title, where);
  if (!window) return false;
  // The handle is stored before `fill` runs, so ToolProc already knows the window when its
  // controls send their first messages.
  fill(window);
  RECT r;
  GetClientRect(window, &r);
  // The size messages of the creation came before there were controls to lay out, so one is sent
  // by hand.
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(r.right, r.bottom));
  return true;
}

}  // namespace

void ShowMachineState() {
  ViewsState& v = Views();
  if (!Ensure(v.cpu, kMachineStateClass, "Machine State", Place::kEditorRight,
              [](HWND w) { MakeList(w, IDC_DBG_REGISTERS); }))
    return;
  v.flags |= kFlagMachineState;
  FillMachineState();
  Reveal(v.cpu);
}

void ShowInstructions() {
  ViewsState& v = Views();
  // The title stays empty here because FillInstructions sets it from the listing.
  if (!Ensure(v.instructions, kInstructionsClass, "", Place::kEditorLowerThird,
              [](HWND w) { MakeList(w, IDC_DBG_INSTRUCTIONS); }))
    return;
  v.flags |= kFlagInstructions;
  FillInstructions();
  Reveal(v.instructions);
}

void ShowMemory() {
  ViewsState& v = Views();
  // Noted before Ensure, which sets the handle.
  bool fresh = !v.memoryWindow;
  if (!Ensure(v.memoryWindow, kMemoryClass, "Memory", Place::kPane, [](HWND w) {
        MakeField(w, IDC_DBG_MEMORY_ADDRESS);
        MakeList(w, IDC_DBG_MEMORY_DUMP);
      }))
    return;
  if (fresh) {
    // The first dump starts at the stack pointer. A text entered earlier is kept in the state and
    // used again for a new window.
    if (v.memoryText.empty()) {
      char text[16];
      std::snprintf(text, sizeof text, "0x%x", v.regs.esp);
      v.memoryText = text;
    }
    SetDlgItemTextA(v.memoryWindow, IDC_DBG_MEMORY_ADDRESS, v.memoryText.c_str());
  }
  v.flags |= kFlagMemory;
  FillMemoryDump();
  Reveal(v.memoryWindow);
  // The user will mostly want to type an address, so here the focus does go to the tool window,
  // which Reveal avoids.
  SetFocus(GetDlgItem(v.memoryWindow, IDC_DBG_MEMORY_ADDRESS));
}

void ShowWatchWindow(bool startEntry) {
  ViewsState& v = Views();
  if (!Ensure(v.watchWindow, kWatchClass, "Watch", Place::kPaneRight, [](HWND w) {
        MakeField(w, kWatchEntryId);
        MakeList(w, IDC_DBG_WATCH_LIST);
      }))
    return;
  v.flags |= kFlagWatches;
  FillWatchWindow();
  Reveal(v.watchWindow);
  if (startEntry) {
    // Reveal does not activate the window, so it has to be brought forward before its field takes
    // the focus.
    SetForegroundWindow(v.watchWindow);
    SetFocus(GetDlgItem(v.watchWindow, kWatchEntryId));
  }
}

void ShowValueWindow(EvalContext& c, const std::string& expression) {
  // Expanded before the window is touched: after an error an open value window keeps what it
  // showed.
  ValueTable table = ExpandValue(c, expression);
  if (!table.ok) {
    App().prompt->ShowInfo(table.error);
    return;
  }
  ViewsState& v = Views();
  if (!Ensure(v.valueWindow, kValueClass, "", Place::kEditorRight, [](HWND w) { MakeList(w, kValueListId); })) return;
  SetWindowTextA(v.valueWindow, table.caption.c_str());
  std::vector<MarkedLine> lines;
  // The mark here means a value with parts of its own, not a changed one, and shows in bold. The
  // tab divides name and value for DrawItem.
  for (const ValueRow& row : table.rows) lines.push_back({row.name + "\t" + row.value, row.aggregate});
  SetLines(GetDlgItem(v.valueWindow, kValueListId), lines);
  Reveal(v.valueWindow);
}

void RefreshToolWindows() {
  ViewsState& v = Views();
  // With watches set, a closed watch window is opened again at the next refresh; without any, it
  // is filled only if it is open.
  if (!v.watches.Watches().empty() && !(v.flags & kFlagWatches)) ShowWatchWindow(false);
  else if (v.flags & kFlagWatches) FillWatchWindow();
  if (v.flags & kFlagMachineState) FillMachineState();
  if (v.flags & kFlagInstructions) FillInstructions();
  if (v.flags & kFlagMemory) FillMemoryDump();
  // Raised without taking the focus, and only when visible, so a window the user closed stays
  // hidden. The value window is not in this list: it keeps its place and the values it was opened
  // with.
  for (HWND w : {v.cpu, v.instructions, v.memoryWindow, v.watchWindow})
    if (w && IsWindowVisible(w)) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void DestroyToolWindows() {
  ViewsState& v = Views();
  // Goes through pointers so that each handle is cleared as well. The Fill functions return at
  // once on a null handle, and Ensure creates the window anew.
  for (HWND* w : {&v.cpu, &v.instructions, &v.memoryWindow, &v.watchWindow, &v.valueWindow}) {
    if (*w) DestroyWindow(*w);
    *w = nullptr;
  }
}

}  // namespace vexal::debugger
