// The output window's procedure: it applies the portable pane model (status slot, tabs, pane
// state, capture buffer) to the Win32 controls, draws the strip and runs the floating window.
#define OEMRESOURCE  // the system bitmaps of the toggle button
#include "shell/output/win32/output_window.h"

#include <commdlg.h>

#include <ctime>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "shell/output/build_capture.h"
#include "shell/output/output_file.h"
#include "shell/output/output_pane.h"
#include "shell/output/output_tabs.h"
#include "shell/output/status_slot.h"
#include "shell/output/win32/output_client.h"

namespace vexal::output {

namespace {

// Runs the single output window: messages arrive in OutputWindowProc, Handle dispatches them, and
// the handlers share one Pane object. Status texts pass through UpdateSlot to Show, which paints
// at once. Docked showing and hiding goes through Toggle, so the pane's size, the frame's layout
// and the stored height stay in step. Appended lines may sit undrawn until FlushList, so code that
// reads or empties the list settles it first. The host has to be set before the window is created,
// because Create uses its instance, frame and fonts.
constexpr int kMaxTabText = 100;
constexpr UINT kOwnedBitmapCount = 4;
constexpr char kRunning[] = "Running";
constexpr char kStopped[] = "Stopped";
// Lines arriving in a burst are drawn together: the list's redrawing waits this long at most,
// then the last line is brought into view once.
constexpr UINT kTimerFlush = 45;
constexpr UINT kFlushMs = 100;

// State shared by the window procedure, the two subclass procedures and the floating dialog. The
// portable members decide; the handles and flags record what has been applied to Win32.
struct Pane {
  OutputHost host;
  HWND window = nullptr;
  HWND list = nullptr;
  HWND toggle = nullptr;
  HWND floating = nullptr;
  std::vector<HWND> tabButtons;
  // Runs parallel to tabButtons: the same index means the same button, so the two are filled and
  // cleared together.
  std::vector<bool> hot;
  HBITMAP bitmaps[kOwnedBitmapCount]{};  // zoom, zoom pressed, restore, restore pressed
  WNDPROC listProc = nullptr;
  // The button class's own procedure, taken from the first tab button and used for the later ones
  // too.
  WNDPROC buttonProc = nullptr;
  PaneState state;
  OutputTabs tabs;
  StatusSlot slot;
  BuildCapture capture;
  DoubleClickHandler handler = nullptr;
  StatusDraw shown;  // what the slot shows now
  RECT statusRect{};
  // Null for no indicator, otherwise the address of kRunning or kStopped; the painter compares
  // addresses, not text.
  const char* runIndicator = nullptr;
  // Set from the press on the top edge until the drag ends or the button is released early, so a
  // second press can't start another timer.
  bool resizePending = false;
  bool flushPending = false;  // lines were added with the list's redrawing held back
};

Pane& ThePane() {
  static Pane pane;
  return pane;
}

// A margin of zero or less falls back to 3, because the strip, the buttons and the resize edge are
// all multiples of it.
PaneMetrics Metrics() { return PaneMetrics{ThePane().host.margin > 0 ? ThePane().host.margin : 3}; }

RECT FrameClient() {
  RECT r{};
  if (ThePane().host.frame) GetClientRect(ThePane().host.frame, &r);
  return r;
}

HWND ActiveDocument() {
  const Pane& p = ThePane();
  return p.host.mdiClient ? reinterpret_cast<HWND>(SendMessageA(p.host.mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

void FocusFrame() {
  if (ThePane().host.frame) SetFocus(ThePane().host.frame);
}

// Keys that reach the pane or the floating window go to the active document window.
void ForwardKey(UINT message, WPARAM wp, LPARAM lp) {
  const Pane& p = ThePane();
  // The key may come from the floating window, so the frame is activated before a document inside
  // it gets the focus.
  if (p.host.frame) SetActiveWindow(p.host.frame);
  if (HWND doc = ActiveDocument()) {
    SetFocus(doc);
    SendMessageA(doc, message, wp, lp);
  }
}

// Picks in order: the thin UI font when the small font setting is on and that font exists, then
// the editor's font, then a stock fixed font.
HFONT ListFont() {
  const Pane& p = ThePane();
  if (p.host.smallFontsInOutput && p.host.smallFontsInOutput() && p.host.thinUiFont) return p.host.thinUiFont;
  if (p.host.editorFont) {
    if (HFONT f = p.host.editorFont()) return f;
  }
  return static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
}

HFONT StripFont() {
  const Pane& p = ThePane();
  return p.host.smallUiFont ? p.host.smallUiFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int TextWidth(HFONT font, std::string_view text) {
  HDC dc = GetDC(ThePane().window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  // The earlier font goes back before the device context is released, so the measured font isn't
  // left selected in it.
  SelectObject(dc, old);
  ReleaseDC(ThePane().window, dc);
  return size.cx;
}

StripLayout CurrentLayout() {
  Pane& p = ThePane();
  RECT r;
  GetClientRect(p.window, &r);
  std::vector<int> widths;
  for (const TabEntry& tab : p.tabs.set()) widths.push_back(TextWidth(StripFont(), tab.label));
  StripLayout layout = LayOutStrip(Metrics(), r.right, r.bottom, GetSystemMetrics(SM_CXSMICON), widths);
  // The status text starts after the run indicator's place.
  const int indicator = TextWidth(StripFont(), kRunning) + 2 * Metrics().margin;
  layout.status.x = layout.runX + indicator;
  layout.status.width = r.right - 3 * Metrics().margin - layout.status.x;
  if (layout.status.width < 0) layout.status.width = 0;
  return layout;
}

void PlaceChildren() {
  Pane& p = ThePane();
  const StripLayout layout = CurrentLayout();
  // A detached list belongs to the floating window, which sizes it itself. A docked but hidden
  // list shrinks to nothing.
  if (p.list && !p.state.detached()) {
    if (p.state.shown())
      MoveWindow(p.list, layout.list.x, layout.list.y, layout.list.width, layout.list.height, TRUE);
    else
      MoveWindow(p.list, layout.list.x, layout.list.y, 0, 0, FALSE);
  }
  if (p.toggle) MoveWindow(p.toggle, layout.toggle.x, layout.toggle.y, layout.toggle.width, layout.toggle.height, TRUE);
  for (std::size_t i = 0; i < p.tabButtons.size() && i < layout.tabs.size(); ++i) {
    const Rect& t = layout.tabs[i];
    MoveWindow(p.tabButtons[i], t.x, t.y, t.width, t.height, TRUE);
  }
  // Kept because both the painter and Show's invalidation use it between layouts.
  p.statusRect = {layout.status.x, layout.status.y, layout.status.x + layout.status.width,
                  layout.status.y + layout.status.height};
}

void PaintStatus(HDC dc) {
  Pane& p = ThePane();
  // The slot is filled here since Show invalidates it without erasing; otherwise a shorter text
  // would leave the end of a longer one behind.
  FillRect(dc, &p.statusRect, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, p.shown.colour);
  HGDIOBJ old = SelectObject(dc, StripFont());
  RECT r = p.statusRect;
  DrawTextA(dc, p.shown.text.c_str(), static_cast<int>(p.shown.text.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}

void PaintRunIndicator(HDC dc) {
  Pane& p = ThePane();
  if (!p.runIndicator) return;
  const StripLayout layout = CurrentLayout();
  const int width = TextWidth(StripFont(), kRunning);
  RECT r{layout.runX, layout.runY, layout.runX + width, layout.runY + layout.runHeight};
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  // Comparing pointers works because runIndicator is set from these two arrays or to null.
  SetTextColor(dc, p.runIndicator == kRunning ? kColourRunning : kColourStopped);
  HGDIOBJ old = SelectObject(dc, StripFont());
  DrawTextA(dc, p.runIndicator, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  SelectObject(dc, old);
}

void EraseRunIndicator() {
  Pane& p = ThePane();
  // Cleared before the area is invalidated, so the repaint erases the background and finds nothing
  // to draw there.
  p.runIndicator = nullptr;
  const StripLayout layout = CurrentLayout();
  RECT r{layout.runX, layout.runY, layout.status.x, layout.runY + layout.runHeight};
  InvalidateRect(p.window, &r, TRUE);
}

void Show(const StatusDraw& draw) {
  Pane& p = ThePane();
  // The old timer is stopped before a new one may start, so it can't wipe the text that replaced a
  // transient one.
  if (draw.stopTimer) KillTimer(p.window, kTimerTransient);
  p.shown = draw;
  if (draw.startTimer) SetTimer(p.window, kTimerTransient, kTransientMs, nullptr);
  InvalidateRect(p.window, &p.statusRect, FALSE);
  UpdateWindow(p.window);  // long work on this thread still shows its progress
}

void UpdateSlot(StatusKind kind, LPARAM lp, bool redrawSaved = false) {
  // A null lParam counts as an empty text. When the slot drops the update, the screen and the
  // timers stay as they are.
  const char* text = lp ? reinterpret_cast<const char*>(lp) : "";
  if (auto draw = ThePane().slot.Update(kind, text, redrawSaved)) Show(*draw);
}

void RedrawButtons() {
  Pane& p = ThePane();
  if (p.toggle) InvalidateRect(p.toggle, nullptr, TRUE);
  for (HWND b : p.tabButtons) InvalidateRect(b, nullptr, TRUE);
}

// ---- tab buttons ----

LRESULT CALLBACK TabButtonProc(HWND button, UINT message, WPARAM wp, LPARAM lp) {
  Pane& p = ThePane();
  switch (message) {
    case WM_MOUSEMOVE: {
      // Other buttons lose their hot look first. The raised edge is drawn straight onto the button
      // and DrawTab doesn't draw one, so a plain repaint removes it.
      for (std::size_t i = 0; i < p.tabButtons.size(); ++i) {
        if (p.tabButtons[i] == button) continue;
        if (p.hot[i]) {
          p.hot[i] = false;
          InvalidateRect(p.tabButtons[i], nullptr, TRUE);
        }
      }
      for (std::size_t i = 0; i < p.tabButtons.size(); ++i) {
        // A button that is already hot is skipped, so its edge is drawn once and not on each mouse
        // move.
        if (p.tabButtons[i] != button || p.hot[i]) continue;
        p.hot[i] = true;
        HDC dc = GetDC(button);
        RECT r;
        GetClientRect(button, &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_TOPLEFT | BF_ADJUST);
        DrawEdge(dc, &r, EDGE_RAISED, BF_BOTTOMRIGHT | BF_FLAT | BF_ADJUST);
        ReleaseDC(button, dc);
        // No mouse move arrives once the pointer has left the button, so a timer checks its
        // position every 200 ms.
        SetTimer(button, kTimerHot, kHotMs, nullptr);
      }
      break;
    }
    case WM_TIMER:
      if (wp == kTimerHot) {
        POINT pt;
        GetCursorPos(&pt);
        RECT r;
        GetWindowRect(button, &r);
        if (!PtInRect(&r, pt)) {
          KillTimer(button, kTimerHot);
          for (std::size_t i = 0; i < p.tabButtons.size(); ++i)
            if (p.tabButtons[i] == button) p.hot[i] = false;
          InvalidateRect(button, nullptr, TRUE);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(p.buttonProc, button, message, wp, lp);
}

void DestroyTabButtons() {
  Pane& p = ThePane();
  for (HWND b : p.tabButtons) DestroyWindow(b);
  p.tabButtons.clear();
  p.hot.clear();
}

void CreateTabButtons() {
  Pane& p = ThePane();
  // The old buttons go first, so this serves both creation and a change of tab set.
  DestroyTabButtons();
  for (const TabEntry& tab : p.tabs.set()) {
    // The label is a string_view, while the API needs text that ends in a zero.
    const std::string label(tab.label);
    HWND b = CreateWindowExA(0, "Button", label.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, p.window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(tab.id)), p.host.instance, nullptr);
    WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TabButtonProc)));
    // Kept from the first button alone; the others come from the same class and have the same
    // procedure.
    if (!p.buttonProc) p.buttonProc = old;
    p.tabButtons.push_back(b);
    p.hot.push_back(false);
  }
  // The buttons were made with no size; this gives them their places from the widths of their
  // labels.
  PlaceChildren();
}

void DrawToggle(const DRAWITEMSTRUCT& item) {
  Pane& p = ThePane();
  const bool pressed = (item.itemAction & ODA_SELECT) != 0 && (item.itemState & ODS_SELECTED) != 0;
  // The index follows the order in which Create loads the bitmaps: 2 for a shown list plus 1 for a
  // pressed button, so shown and pressed gives 3.
  HBITMAP bitmap = p.bitmaps[(p.state.shown() ? 2 : 0) + (pressed ? 1 : 0)];
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  // Without a bitmap the button stays a plain face and still works.
  if (!bitmap) return;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(item.hDC);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const int height = item.rcItem.bottom - item.rcItem.top;
  BitBlt(item.hDC, 0, (height - info.bmHeight) / 2, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawTab(const DRAWITEMSTRUCT& item) {
  Pane& p = ThePane();
  // Focus and selection changes are ignored, so pressing a tab doesn't alter its look.
  if (!(item.itemAction & ODA_DRAWENTIRE)) return;
  char text[kMaxTabText + 1] = {0};
  GetWindowTextA(item.hwndItem, text, sizeof text);
  RECT r = item.rcItem;
  FillRect(item.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(item.hDC, TRANSPARENT);
  // The current tab is coloured just while the docked list shows; with the list hidden the tabs
  // all look alike.
  const bool current = p.state.shown() && static_cast<int>(item.CtlID) == p.tabs.current();
  SetTextColor(item.hDC, current ? kColourCurrentTab : 0x000000);
  HGDIOBJ old = SelectObject(item.hDC, p.host.thinUiFont ? p.host.thinUiFont : StripFont());
  DrawTextA(item.hDC, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  SelectObject(item.hDC, old);
}

// ---- showing and hiding the list ----

void Toggle() {
  Pane& p = ThePane();
  // While detached the pane is a bare strip and the list lives elsewhere, so there is nothing to
  // toggle.
  if (p.state.detached()) return;
  const RECT client = FrameClient();
  // The state changes first and yields the new rectangle; the children are then placed inside the
  // resized window, and the frame lays out its other windows around it.
  const Rect r = p.state.Toggle(Metrics(), client.right, client.bottom);
  MoveWindow(p.window, r.x, r.y, r.width, r.height, TRUE);
  PlaceChildren();
  ShowWindow(p.list, p.state.shown() ? SW_SHOW : SW_HIDE);
  if (p.host.frame) SendMessageA(p.host.frame, kMsgFrameLayout, 0, 0);
  RedrawButtons();
  FocusFrame();
  // Stored on each toggle because the height may be new: a first showing can pick the default, and
  // a finished drag comes through here too.
  if (p.host.storeListHeight) p.host.storeListHeight(p.state.listHeight());
}

void ShowListIfHidden() {
  Pane& p = ThePane();
  if (!p.state.detached() && !p.state.shown()) Toggle();
}

void HideListIfShown() {
  Pane& p = ThePane();
  if (!p.state.detached() && p.state.shown()) Toggle();
}

// Draws what was added since the last flush and brings the last line into view.
void FlushList() {
  Pane& p = ThePane();
  if (!p.list) return;
  if (p.flushPending) {
    // The timer and the flag are cleared together, so the next appended line can start a fresh
    // hold.
    KillTimer(p.window, kTimerFlush);
    p.flushPending = false;
    SendMessageA(p.list, WM_SETREDRAW, TRUE, 0);
  }
  const LRESULT count = SendMessageA(p.list, LB_GETCOUNT, 0, 0);
  // Asks for the last line as the top one, index 4 of 5 lines; the list box scrolls as far as it
  // can, which brings that line into view.
  if (count > 0) SendMessageA(p.list, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
  // Switching redrawing back on paints nothing by itself, so the lines added meanwhile need this.
  InvalidateRect(p.list, nullptr, TRUE);
}

// Holds the list's redrawing back until the flush timer, so a long output costs one redraw
// every 100 ms instead of one a line.
void HoldRedraw() {
  Pane& p = ThePane();
  // A running timer isn't restarted, or a steady stream of lines would keep putting the redraw
  // off.
  if (p.flushPending) return;
  p.flushPending = true;
  SendMessageA(p.list, WM_SETREDRAW, FALSE, 0);
  SetTimer(p.window, kTimerFlush, kFlushMs, nullptr);
}

// Makes the list as its users expect it to be before they look at it or change it.
void SettleList() {
  // Does nothing when no lines are waiting, so a mere look at the list doesn't scroll it to the
  // end.
  if (ThePane().flushPending) FlushList();
}

void AppendToList(const char* text, WPARAM mode) {
  Pane& p = ThePane();
  if (mode == kShowEnd) {
    FlushList();
    return;
  }
  // With kAppendOnly the caller controls redrawing itself, as AppendLines does, and sends kShowEnd
  // afterwards.
  if (mode == kAppendAndShowEnd) HoldRedraw();
  SendMessageA(p.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// ---- save and copy ----

void SaveToFile() {
  Pane& p = ThePane();
  // The list is a child of the floating window while detached, and is looked up by its id in
  // whichever window holds it.
  HWND holder = p.state.detached() && p.floating ? p.floating : p.window;
  std::vector<std::string> lines = ListLines(holder);
  if (lines.empty()) {
    UpdateSlot(StatusKind::Transient, reinterpret_cast<LPARAM>("Nothing to print"));
    return;
  }
  char name[MAX_PATH] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = p.host.frame;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrTitle = "Save as";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  // Cancelling the dialog ends here without a message.
  if (!GetSaveFileNameA(&ofn)) return;
  const std::time_t now = std::time(nullptr);
  const char* stamp = std::ctime(&now);
  if (!p.host.files) return;
  const SaveOutcome outcome =
      SaveOutputList(*p.host.files, name, p.tabs.CurrentLabel(), stamp ? stamp : "\n", lines);
  if (!outcome.saved) {
    if (p.host.showError) p.host.showError(outcome.message);
    return;
  }
  const std::string text = outcome.message;
  UpdateSlot(StatusKind::Transient, reinterpret_cast<LPARAM>(text.c_str()));
}

// Copies the selected line, or the whole list when none is selected, as text.
void CopyList() {
  Pane& p = ThePane();
  HWND holder = p.state.detached() && p.floating ? p.floating : p.window;
  std::string text;
  if (auto line = SelectedLine(holder)) {
    text = line->text + "\r\n";
  } else {
    for (const std::string& l : ListLines(holder)) text += l + "\r\n";
  }
  // Tested before EmptyClipboard, so an empty list leaves the clipboard's earlier contents in
  // place.
  if (text.empty() || !OpenClipboard(p.window)) return;
  EmptyClipboard();
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* data = GlobalLock(block)) {
      memcpy(data, text.c_str(), text.size() + 1);
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block, so it is freed here on failure
      // alone.
      if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

// ---- the list ----

constexpr UINT kCopyCommand = kMsgCopyList;

LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wp, LPARAM lp) {
  Pane& p = ThePane();
  switch (message) {
    case WM_RBUTTONUP: {
      HMENU menu = CreatePopupMenu();
      // The menu ids are the pane's own message numbers, so the choice can be posted unchanged
      // below.
      AppendMenuA(menu, MF_STRING, kMsgSaveToFile, "Save to file");
      AppendMenuA(menu, MF_STRING, kCopyCommand, "Copy");
      // The casts to short keep negative coordinates negative, as on a monitor left of the main
      // one or with a captured mouse.
      POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ClientToScreen(list, &pt);
      const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, list, nullptr);
      DestroyMenu(menu);
      // The parent is the pane or the floating window, which passes both messages on to the pane.
      // Zero means the menu was dismissed.
      if (chosen) PostMessageA(GetParent(list), static_cast<UINT>(chosen), 0, 0);
      return 0;
    }
    case WM_SETFOCUS:
      // Posted so that the focus change finishes before the pane hands the focus to the frame. The
      // floating window doesn't act on it, so a detached list keeps the focus.
      PostMessageA(GetParent(list), kMsgListFocus, 0, 0);
      break;
    case WM_KEYDOWN:
      // A negative key state means that Ctrl is down.
      if (wp == 'C' && GetKeyState(VK_CONTROL) < 0) {
        CopyList();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(p.listProc, list, message, wp, lp);
}

void DoubleClicked() {
  Pane& p = ThePane();
  SettleList();
  // The handler gets the window that holds the list, which is what SelectedLine needs to read the
  // chosen line.
  if (p.handler) p.handler(p.state.detached() && p.floating ? p.floating : p.window);
  FocusFrame();
}

// ---- the floating window ----

void Dock(bool show);

INT_PTR CALLBACK FloatingProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  Pane& p = ThePane();
  switch (message) {
    case WM_INITDIALOG: {
      HWND list = reinterpret_cast<HWND>(lp);
      // The list arrives as the dialog's creation parameter. It is moved over as it is, so its
      // lines and selection come along.
      SetParent(list, dialog);
      SetWindowTextA(dialog, "Output");
      const RECT client = FrameClient();
      const Rect r = FloatingRect(Metrics(), client.right, client.bottom);
      POINT origin{0, 0};
      ClientToScreen(p.host.frame, &origin);
      // FloatingRect is relative to the frame's client area, while a top-level window is placed in
      // screen coordinates, so the client origin is added.
      MoveWindow(dialog, origin.x + r.x, origin.y + r.y, r.width, r.height, TRUE);
      RECT inside;
      GetClientRect(dialog, &inside);
      MoveWindow(list, 0, 0, inside.right, inside.bottom, TRUE);
      ShowWindow(list, SW_SHOW);
      return TRUE;
    }
    case WM_SIZE:
      if (p.list) MoveWindow(p.list, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
      return TRUE;
    case WM_CLOSE:
      // Docking comes before DestroyWindow because destroying the dialog would destroy the list
      // while it is still a child. Zero leaves the list hidden; the double click on the caption
      // sends 1 to show it.
      SendMessageA(p.window, kMsgDock, 0, 0);
      DestroyWindow(dialog);
      return TRUE;
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTCAPTION) {
        SendMessageA(p.window, kMsgDock, 1, 0);
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      // The list now notifies this dialog, so its double clicks are passed on to the pane's
      // handler.
      SendMessageA(p.window, WM_COMMAND, wp, lp);
      return TRUE;
    case kMsgSaveToFile:
    case kMsgCopyList:
      SendMessageA(p.window, message, 0, 0);
      return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      ForwardKey(message, wp, lp);
      return TRUE;
    case WM_VKEYTOITEM: {
      const WORD key = LOWORD(wp);
      if (key == VK_UP || key == VK_DOWN) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, -1);
        return TRUE;
      }
      if (key == 'C' && GetKeyState(VK_CONTROL) < 0) {
        CopyList();
      } else if (p.host.frame) {
        SendMessageA(p.host.frame, WM_KEYDOWN, key, 0);
      }
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, -2);
      return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
      return FALSE;
    default:
      return FALSE;
  }
}

void Detach() {
  Pane& p = ThePane();
  SettleList();
  // A second request brings the existing floating window to the front.
  if (p.state.detached()) {
    if (p.floating) SetForegroundWindow(p.floating);
    return;
  }
  // Done while the pane still counts as docked, because Toggle ignores a detached one. It shrinks
  // the pane to its strip.
  HideListIfShown();
  p.state.SetDetached(true);
  // The dialog takes over the list during this call, in WM_INITDIALOG, before p.floating is set.
  p.floating = CreateDialogParamA(p.host.instance, MAKEINTRESOURCEA(kFloatingDialogId), p.host.frame, FloatingProc,
                                  reinterpret_cast<LPARAM>(p.list));
  if (!p.floating) {  // no floating window: the list stays in the pane
    p.state.SetDetached(false);
    SetParent(p.list, p.window);
    return;
  }
  ShowWindow(p.floating, SW_SHOW);
  // The button has no use while detached; Dock brings it back.
  ShowWindow(p.toggle, SW_HIDE);
}

void Dock(bool show) {
  Pane& p = ThePane();
  ShowWindow(p.toggle, SW_SHOW);
  // Cleared before Toggle is called below, which would otherwise return at once.
  p.state.SetDetached(false);
  // The handle is just forgotten here; the dialog that sent the message destroys itself
  // afterwards.
  p.floating = nullptr;
  SetParent(p.list, p.window);
  const int m = Metrics().margin;
  MoveWindow(p.list, m, m, 0, 0, FALSE);
  // Marked hidden so that Toggle takes its showing branch, and so that without it the pane stays a
  // strip.
  p.state.MarkHidden();
  if (show) {
    Toggle();
  } else {
    ShowWindow(p.list, SW_HIDE);
    InvalidateRect(p.window, nullptr, TRUE);
  }
}

// ---- resizing by dragging the top edge ----

bool OnResizeEdge(int x, int y) {
  Pane& p = ThePane();
  if (!p.state.shown() || p.state.detached()) return false;
  // With margin 3 this leaves rows 0 to 5. The list starts at row 3, and points over it are ruled
  // out below.
  if (y >= 2 * Metrics().margin) return false;
  RECT list;
  GetWindowRect(p.list, &list);
  POINT pt{x, y};
  ClientToScreen(p.window, &pt);
  return !PtInRect(&list, pt);
}

// Runs the drag loop; the new list height, or 0 when Escape ended it.
int DragLoop() {
  Pane& p = ThePane();
  const RECT client = FrameClient();
  const int h = client.bottom;
  RECT pane;
  GetWindowRect(p.window, &pane);
  const int m = Metrics().margin;
  HWND line = CreateWindowExA(WS_EX_WINDOWEDGE, "Static", "", WS_POPUP | WS_VISIBLE | SS_GRAYRECT, pane.left, pane.top,
                              pane.right - pane.left, m, p.host.frame, nullptr, p.host.instance, nullptr);
  // The capture keeps mouse messages coming to this thread's window after the pointer leaves the
  // pane.
  SetCapture(p.window);
  // Starts at the pane's present top, so a release without an allowed move returns the height it
  // already has.
  int lineY = pane.top;  // screen
  int result = 0;
  MSG msg;
  bool running = true;
  while (running && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      POINT pt;
      GetCursorPos(&pt);
      POINT inClient = pt;
      ScreenToClient(p.host.frame, &inClient);
      if (msg.message == WM_MOUSEMOVE) {
        // A position out of range leaves the line where it was last allowed, and releasing the
        // button there uses that place.
        if (DragAllowed(Metrics(), h, inClient.y)) {
          lineY = pt.y;
          SetWindowPos(line, nullptr, pane.left, lineY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        continue;
      }
      POINT top{0, lineY};
      ScreenToClient(p.host.frame, &top);
      // The pane ends at the client's bottom, so its height is the distance from the line: 800
      // high with the line at 500 gives 300.
      result = h - top.y;
      running = false;
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      result = 0;
      running = false;
      continue;
    }
    // Other messages still go through the host's translation and normal dispatch, so the program
    // keeps painting during the drag.
    if (p.host.translate && p.host.translate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ReleaseCapture();
  if (line) DestroyWindow(line);
  return result;
}

// ---- creation ----

void Create(HWND window) {
  Pane& p = ThePane();
  p.window = window;
  SetOutputWindow(window);
  p.list = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                               LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                           0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), p.host.instance,
                           nullptr);
  // Subclassed to catch the right click, the focus and Ctrl+C; the rest goes on to the saved
  // procedure.
  p.listProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(p.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
  SendMessageA(p.list, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), FALSE);
  p.toggle = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToggleButtonId)), p.host.instance, nullptr);
  // This order is relied on by DrawToggle: normal and pressed for a hidden list, then the same
  // pair for a shown one.
  const LPCSTR names[kOwnedBitmapCount] = {MAKEINTRESOURCEA(OBM_ZOOM), MAKEINTRESOURCEA(OBM_ZOOMD),
                                           MAKEINTRESOURCEA(OBM_RESTORE), MAKEINTRESOURCEA(OBM_RESTORED)};
  for (UINT i = 0; i < kOwnedBitmapCount; ++i) p.bitmaps[i] = LoadBitmapA(nullptr, names[i]);
  CreateTabButtons();
  const RECT client = FrameClient();
  // Start also marks the list as hidden, so the rectangle taken below is the strip alone.
  p.state.Start(p.host.loadListHeight ? p.host.loadListHeight() : 0, client.bottom);
  ShowWindow(p.list, SW_HIDE);
  const Rect r = p.state.PaneRect(Metrics(), client.right, client.bottom);
  MoveWindow(window, r.x, r.y, r.width, r.height, FALSE);
  // CreateTabButtons placed the children against the window's earlier size, so they are placed
  // again in its new one.
  PlaceChildren();
}

void Destroyed() {
  Pane& p = ThePane();
  for (HBITMAP& b : p.bitmaps) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  if (p.floating) DestroyWindow(p.floating);
  p.floating = nullptr;
  // The child windows are destroyed by the system after this message, so their handles are just
  // dropped. The saved procedures stay set, because those children still pass their last messages
  // through them.
  p.tabButtons.clear();
  p.hot.clear();
  p.window = p.list = p.toggle = nullptr;
  // From here on the client helpers find no window and do nothing.
  SetOutputWindow(nullptr);
}

void TabClicked(int id) {
  Pane& p = ThePane();
  // Read before Click replaces it, so the button that loses its colour can be found.
  const int previous = p.tabs.current();
  if (p.tabs.Click(id) == TabClick::ShowList) {
    ShowListIfHidden();
  } else {
    for (std::size_t i = 0; i < p.tabButtons.size(); ++i)
      if (GetDlgCtrlID(p.tabButtons[i]) == previous) InvalidateRect(p.tabButtons[i], nullptr, TRUE);
    // An activation is expected to fill and show the list itself; a tab without one just shows
    // what is there.
    if (!ActivateTab(id)) ShowListIfHidden();
    RedrawButtons();
  }
  FocusFrame();
}

bool IsTabId(int id) {
  // Tests the active set alone, so a command id from the other set isn't taken for a tab.
  for (const TabEntry& tab : ThePane().tabs.set())
    if (tab.id == id) return true;
  return false;
}

LRESULT Handle(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  Pane& p = ThePane();
  switch (message) {
    case WM_CREATE:
      Create(window);
      return 0;
    case WM_DESTROY:
      Destroyed();
      return 0;
    case WM_SIZE:
      PlaceChildren();
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintRunIndicator(dc);
      PaintStatus(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // The owner-drawn controls here are the toggle and the tabs, so another id means a tab.
      if (item.CtlID == static_cast<UINT>(kToggleButtonId))
        DrawToggle(item);
      else
        DrawTab(item);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id == kListId) {
        if (HIWORD(wp) == LBN_DBLCLK) DoubleClicked();
        return 0;
      }
      if (id == kToggleButtonId) {
        Toggle();
        return 0;
      }
      if (IsTabId(id)) TabClicked(id);
      return 0;
    }
    case WM_CTLCOLORLISTBOX: {
      if (p.state.detached()) break;
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, p.host.textColour ? p.host.textColour() : 0x000000);
      SetBkMode(dc, TRANSPARENT);
      HBRUSH brush = p.host.background ? p.host.background() : nullptr;
      return reinterpret_cast<LRESULT>(brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_TIMER:
      if (wp == kTimerFlush) {
        FlushList();
      } else if (wp == kTimerTransient) {
        KillTimer(window, kTimerTransient);
        // The slot is blanked and painted before the saved status is drawn; each Show paints at
        // once.
        Show(StatusDraw{});
        Show(p.slot.TimerFired());
      } else if (wp == kTimerResize) {
        KillTimer(window, kTimerResize);
        // The drag starts if the button is still down after 300 ms, which keeps short clicks from
        // resizing the pane.
        const bool held = GetKeyState(VK_LBUTTON) < 0;
        const int height = held ? DragLoop() : 0;
        p.resizePending = false;
        if (height > 0) {
          p.state.SetListHeight(height);
          // Marking the shown list as hidden sends Toggle down its showing branch, which applies
          // the new height, lays out the frame and stores it.
          p.state.MarkHidden();
          Toggle();
          SetRectEmpty(&p.statusRect);
          InvalidateRect(window, nullptr, TRUE);
        }
      }
      return 0;
    case WM_SETCURSOR:
      // Over a child control wParam names that child, so the cursor is left to default handling
      // there.
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == window) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(window, &pt);
        SetCursor(LoadCursorA(nullptr, OnResizeEdge(pt.x, pt.y) ? IDC_SIZENS : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      if (!p.resizePending && OnResizeEdge(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)))) {
        p.resizePending = true;
        SetTimer(window, kTimerResize, kResizeHoldMs, nullptr);
      }
      return 0;
    case WM_LBUTTONUP:
      // A release before the hold time is up cancels the drag before it starts.
      if (p.resizePending) {
        KillTimer(window, kTimerResize);
        p.resizePending = false;
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      Detach();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      ForwardKey(message, wp, lp);
      return 0;
    case kMsgShowList:
      ShowListIfHidden();
      return 0;
    case kMsgClearAndShow:
      // Redrawing is restored before the list is emptied, so no hold from the old contents carries
      // over.
      SettleList();
      SendMessageA(p.list, LB_RESETCONTENT, 0, 0);
      ShowListIfHidden();
      return 0;
    case kMsgSetHandler:
      SettleList();
      // Both values zero mean a reset. A null handler with a real tab id goes on below and just
      // makes double clicks do nothing.
      if (wp == 0 && lp == 0) {
        p.handler = nullptr;
        SendMessageA(p.list, LB_RESETCONTENT, 0, 0);
        UpdateSlot(StatusKind::Plain, reinterpret_cast<LPARAM>(""));
        HideListIfShown();
        return 0;
      }
      p.handler = reinterpret_cast<DoubleClickHandler>(lp);
      p.tabs.SetCurrent(static_cast<int>(wp));
      RedrawButtons();
      return 0;
    case kMsgStatus:
      UpdateSlot(StatusKind::Status, lp);
      return 1;
    case kMsgPlainStatus:
      // The saved status comes back for an empty text when wParam repeats the message's own
      // number; another value blanks the slot.
      UpdateSlot(StatusKind::Plain, lp, wp == kMsgPlainStatus);
      return 0;
    case kMsgTransient:
      UpdateSlot(StatusKind::Transient, lp);
      return 0;
    case kMsgProgress:
      UpdateSlot(StatusKind::Progress, lp);
      return 0;
    case kMsgDropPrefix:
      Show(p.slot.DropPrefix());
      return 0;
    case kMsgSetPrefix:
      p.slot.SetPrefix(lp ? reinterpret_cast<const char*>(lp) : "");
      return 0;
    case kMsgDebugTabs:
      if (p.tabs.debugSet()) return 0;
      // The list is hidden before the set changes, because its lines belong to a tab of the old
      // set.
      HideListIfShown();
      (void)p.tabs.SwitchToDebug();
      CreateTabButtons();
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case kMsgDebugEnded:
      p.runIndicator = nullptr;
      if (p.tabs.debugSet()) {
        HideListIfShown();
        (void)p.tabs.SwitchToNormal();
        CreateTabButtons();
        // Comes after the new buttons exist, since the indicator's place depends on the widths of
        // the tabs before it.
        EraseRunIndicator();
      }
      return 0;
    case kMsgCurrentTab:
      return p.tabs.current();
    case kMsgSetFont:
      SendMessageA(p.list, WM_SETFONT, wp, TRUE);
      // Running the current tab's activation fills a visible docked list again under the new font.
      if (!p.state.detached() && p.state.shown()) (void)ActivateTab(p.tabs.current());
      return 0;
    case kMsgDock:
      Dock(wp != 0);
      return 0;
    case kMsgListHolder:
      // Callers usually go on to read or change the list directly, so waiting lines are drawn
      // before they get the window.
      SettleList();
      return reinterpret_cast<LRESULT>(p.state.detached() && p.floating ? p.floating : window);
    case kMsgSaveToFile:
      SettleList();
      SaveToFile();
      return 0;
    case kMsgCopyList:
      CopyList();
      return 0;
    case kMsgToggle:
      Toggle();
      return 0;
    case kMsgAppendLine:
      AppendToList(reinterpret_cast<const char*>(lp), wp);
      return 0;
    case kMsgListFont:
      return reinterpret_cast<LRESULT>(ListFont());
    case kMsgRunStopped:
    case kMsgRunRunning: {
      p.runIndicator = message == kMsgRunRunning ? kRunning : kStopped;
      HDC dc = GetDC(window);
      // Painted at once without waiting for WM_PAINT, which later redraws it from runIndicator.
      PaintRunIndicator(dc);
      ReleaseDC(window, dc);
      return 0;
    }
    case kMsgListFocus:
      FocusFrame();
      return 0;
    case kMsgBuildText: {
      // The sender is waiting; the build's own handler replied with the stop flag already when
      // it forwarded this. The text arrives in lParam.
      const char* text = lp ? reinterpret_cast<const char*>(lp) : "";
      // Each line joins the timed hold, so a burst of build output shares one redraw.
      for (const std::string& line : p.capture.Take(text)) AppendToList(line.c_str(), kAppendAndShowEnd);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

}  // namespace

void SetOutputHost(OutputHost host) { ThePane().host = std::move(host); }

LRESULT CALLBACK OutputWindowProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // A C++ exception must not escape into the system code that called this procedure, so a failed
  // message gets the default handling.
  try {
    return Handle(window, message, wp, lp);
  } catch (...) {
    return DefWindowProcA(window, message, wp, lp);
  }
}

}  // namespace vexal::output
