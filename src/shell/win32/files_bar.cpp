// The open-files bar ("FilesToolbar"): a small floating window with one button per open
// document; a click brings that document's window forward. The frame and the document windows
// keep it in step (files_bar.h); the grid comes from the portable layout.
#include "shell/win32/files_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/text/editor.h"
#include "shell/filesbar/files_bar_layout.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

namespace {

// A button's id is this base plus its index in the entries, so 14002 is the third button. LayOut
// assigns the ids again after each sort, and DrawButton and the click handling subtract the base
// to find the entry.
constexpr int kFirstButtonId = 14000;
constexpr int kCloseButtonId = 1;
constexpr int kMinTrackWidth = 20;

// The document pointer is borrowed and serves to recognise the entry. The button handle is null
// until CreateButton runs; copying an entry copies only the handle, which lets LayOut reorder them
// freely.
struct Entry {
  std::string name;
  const Document* doc = nullptr;
  HWND button = nullptr;
};

// The state of the one bar there can be. A null window means that no bar exists, and the functions
// called from outside test for that first.
struct Bar {
  HWND window = nullptr;
  std::vector<Entry> entries;
  // An index into the entries, so it has to be found again whenever their order changes.
  int current = 0;
  HWND close = nullptr;
  HBRUSH currentBrush = nullptr;
  // Set while LayOut works, so that the size and move messages it causes neither start another
  // layout nor overwrite the remembered rectangle. Clicks are ignored meanwhile too.
  bool layingOut = false;
  bool closedByUser = false;
};

Bar& TheBar() {
  static Bar bar;
  return bar;
}

HFONT BarFont() {
  // The stock font stands in until the application has its own. Neither is deleted here.
  HFONT f = App().thinUiFont.get();
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

filesbar::FrameMetrics Metrics() {
  return {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), 0};
}

// Keeps the placement twice: in the application record for opening the bar again in this run, and
// in the settings. The window must still exist, so WM_CLOSE calls this before destroying it.
void RememberRect() {
  Bar& bar = TheBar();
  if (!bar.window) return;
  RECT r;
  GetWindowRect(bar.window, &r);
  App().filesBarRect = r;
  Settings().statusBar = {r.left, r.top, r.right, r.bottom};
}

// The button starts with no size and no id; both come from the LayOut that has to follow. An entry
// that already has a button is left alone.
void CreateButton(std::size_t index) {
  Bar& bar = TheBar();
  Entry& e = bar.entries[index];
  if (e.button) return;
  e.button = CreateWindowExA(0, "Button", e.name.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, bar.window,
                             nullptr, App().instance, nullptr);
}

// Lays the buttons out; `width` is the width the grid may use.
void LayOut(int width, bool place) {
  Bar& bar = TheBar();
  if (!bar.window) return;
  // The bar is hidden while its buttons move and shown again at the end, and the flag covers the
  // whole time.
  bar.layingOut = true;
  ShowWindow(bar.window, SW_HIDE);
  std::vector<filesbar::NameSize> names;
  HDC dc = GetDC(bar.window);
  HGDIOBJ old = SelectObject(dc, BarFont());
  // Measured in the font DrawButton uses, so that the names fit. DT_CALCRECT only fills in the
  // rectangle and draws nothing.
  for (const Entry& e : bar.entries) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, e.name.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    names.push_back({e.name, r.right - r.left, r.bottom - r.top});
  }
  SelectObject(dc, old);
  ReleaseDC(bar.window, dc);
  const filesbar::BarLayout layout = filesbar::LayOutBar(names, width, Metrics());
  // The document is noted before sorting because the index will mean another entry afterwards; the
  // loop over the buttons finds its new place.
  const Document* currentDoc = bar.entries.empty() ? nullptr : bar.entries[static_cast<std::size_t>(bar.current)].doc;
  // The entries take the sorted order; each button's id is its index.
  std::vector<Entry> sorted;
  // The order lists old indexes in their new sequence: 2, 0, 1 puts the third entry first.
  for (int i : layout.order) sorted.push_back(bar.entries[static_cast<std::size_t>(i)]);
  bar.entries = std::move(sorted);
  for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
    const filesbar::ButtonPlace& p = layout.buttons[i];
    Entry& e = bar.entries[i];
    // Draw and click messages bring only the id, so it must follow the entry to its new position.
    SetWindowLongPtrA(e.button, GWLP_ID, kFirstButtonId + static_cast<LONG_PTR>(i));
    MoveWindow(e.button, p.x, p.y, layout.buttonWidth, layout.buttonHeight, TRUE);
    if (e.doc == currentDoc) bar.current = static_cast<int>(i);
  }
  RECT r;
  GetWindowRect(bar.window, &r);
  int x = static_cast<int>(r.left), y = static_cast<int>(r.top);
  // Without place the bar keeps its corner and changes only its size. With it, a remembered
  // rectangle that is not empty decides the corner; otherwise the bar sits on the frame's lower
  // left corner, so a frame bottom of 700 and a bar height of 60 give y = 640.
  if (place) {
    const RECT& remembered = App().filesBarRect;
    if (remembered.right > remembered.left && remembered.bottom > remembered.top) {
      x = static_cast<int>(remembered.left);
      y = static_cast<int>(remembered.top);
    } else {
      RECT frame;
      GetWindowRect(App().frame, &frame);
      x = static_cast<int>(frame.left);
      y = static_cast<int>(frame.bottom) - layout.outerHeight;
      App().filesBarRect = RECT{};
    }
    x = std::max<int>(x, 0);  // a bar partly off the screen comes back on it
    y = std::max<int>(y, 0);
  }
  // Neither this call nor the showing after it activates the bar, so typing stays where it was.
  SetWindowPos(bar.window, nullptr, x, y, layout.outerWidth, layout.outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(bar.window, SW_SHOWNOACTIVATE);
  InvalidateRect(bar.window, nullptr, TRUE);
  bar.layingOut = false;
}

void ClientWidthLayOut() {
  RECT r;
  GetClientRect(TheBar().window, &r);
  LayOut(r.right, false);
}

void RepaintButtons() {
  for (const Entry& e : TheBar().entries) InvalidateRect(e.button, nullptr, TRUE);
}

void FocusFrame() {
  if (App().frame) SetFocus(App().frame);
}

// Only the first view of the document that has a window is brought forward, and a minimised one is
// restored before that. A document without a window changes nothing.
void ActivateDocument(const Document* doc) {
  for (const auto& v : TheEditor().views()) {
    if (&v->document() != doc || !v->window) continue;
    HWND w = reinterpret_cast<HWND>(v->window);
    if (IsIconic(w)) SendMessageA(App().mdiClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    SetFocus(w);
    return;
  }
}

void DrawButton(const DRAWITEMSTRUCT& item) {
  Bar& bar = TheBar();
  const int index = static_cast<int>(item.CtlID) - kFirstButtonId;
  // A button created but not yet laid out has no id from the range, gives a negative index and is
  // not drawn.
  if (index < 0 || index >= static_cast<int>(bar.entries.size())) return;
  const bool current = index == bar.current;
  FillRect(item.hDC, &item.rcItem, current ? bar.currentBrush : App().lightGreyBrush.get());
  DrawEdge(item.hDC, const_cast<RECT*>(&item.rcItem), BDR_RAISEDOUTER, BF_RECT);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, current ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(item.hDC, BarFont());
  RECT r = item.rcItem;
  const std::string& name = bar.entries[static_cast<std::size_t>(index)].name;
  DrawTextA(item.hDC, name.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  SelectObject(item.hDC, old);
}

// Also closes the bar when one entry or none is left. Otherwise the first entry counts as current
// until an activation message names another, and the remaining buttons are laid out afresh.
void Remove(const Document* doc) {
  Bar& bar = TheBar();
  auto it = std::find_if(bar.entries.begin(), bar.entries.end(), [&](const Entry& e) { return e.doc == doc; });
  if (it == bar.entries.end()) return;
  DestroyWindow(it->button);
  bar.entries.erase(it);
  bar.current = 0;
  if (bar.entries.size() <= 1) {
    // Posted, so the bar is destroyed only after the handling of the present message has ended.
    PostMessageA(bar.window, WM_CLOSE, 0, 0);
    return;
  }
  ClientWidthLayOut();
  FocusFrame();
}

LRESULT Handle(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  Bar& bar = TheBar();
  switch (message) {
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      // The sender is compared as well as the id, so that a command with the same small number
      // from elsewhere does not close the bar.
      if (id == kCloseButtonId && reinterpret_cast<HWND>(lp) == bar.close) {
        bar.closedByUser = true;
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      const int index = id - kFirstButtonId;
      if (bar.layingOut || index < 0 || index >= static_cast<int>(bar.entries.size())) return 0;
      bar.current = index;
      RepaintButtons();
      ActivateDocument(bar.entries[static_cast<std::size_t>(index)].doc);
      return 0;
    }
    case kMsgFilesBarActivate:
      // A document without an entry leaves the current button as it was.
      for (std::size_t i = 0; i < bar.entries.size(); ++i)
        if (bar.entries[i].doc == reinterpret_cast<const Document*>(lp)) bar.current = static_cast<int>(i);
      RepaintButtons();
      FocusFrame();
      return 0;
    case kMsgFilesBarRemove:
      Remove(reinterpret_cast<const Document*>(lp));
      return 0;
    case kMsgFilesBarAppended:
      // FilesBarAppendCurrent has already put the new entry at the end, and it is the only one
      // still lacking a button.
      if (!bar.entries.empty()) CreateButton(bar.entries.size() - 1);
      ClientWidthLayOut();
      FocusFrame();
      return 0;
    case WM_SIZE:
      // The layout comes first because it can change the outer size again; the rectangle
      // remembered is the final one.
      if (!bar.layingOut && wp != SIZE_MINIMIZED) {
        ClientWidthLayOut();
        RememberRect();
      }
      return 0;
    case WM_MOVE:
      // After the user moves the bar, the focus goes back to the document.
      if (!bar.layingOut) {
        RememberRect();
        if (App().activeDocumentWindow) SetFocus(App().activeDocumentWindow);
      }
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.x = kMinTrackWidth;
      return 0;
    case WM_LBUTTONDOWN:
      // The press is passed on as one on the caption, so the bar can be dragged by any free spot
      // of its background. Release and double click are treated alike.
      SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, lp);
      return 0;
    case WM_LBUTTONUP:
      SendMessageA(window, WM_NCLBUTTONUP, HTCAPTION, lp);
      return 0;
    case WM_LBUTTONDBLCLK:
      SendMessageA(window, WM_NCLBUTTONDBLCLK, HTCAPTION, lp);
      return 0;
    case WM_CLOSE:
      RememberRect();
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // The buttons are child windows and go with the bar, but the brush has to be deleted here.
      // Clearing the window handle makes later calls do nothing and lets ShowFilesBar build a new
      // bar.
      bar.entries.clear();
      if (bar.currentBrush) DeleteObject(bar.currentBrush);
      bar.currentBrush = nullptr;
      bar.window = nullptr;
      bar.close = nullptr;
      bar.closedByUser = false;
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wp, lp);
}

}  // namespace

HWND FilesBarWindow() { return TheBar().window; }

void ShowFilesBar() {
  Bar& bar = TheBar();
  AppRecord& app = App();
  if (bar.window) {
    SetFocus(bar.window);
    return;
  }
  // The stored placement is used only while this run has none of its own, so a bar closed and
  // reopened returns to its latest place.
  if (IsRectEmpty(&app.filesBarRect) && Settings().statusBarKnown()) {
    const ScreenRect& s = Settings().statusBar;
    app.filesBarRect = RECT{s.left, s.top, s.right, s.bottom};
  }
  RECT frame;
  GetWindowRect(app.frame, &frame);
  // The handle in the bar is still null during this call, so RememberRect ignores the messages of
  // creation and the frame's size does not replace the remembered one.
  bar.window = CreateWindowExA(0, "FilesToolbar", "", WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU | WS_THICKFRAME,
                               frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, app.frame,
                               nullptr, app.instance, nullptr);
  if (!bar.window) return;
  bar.currentBrush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  bar.close = CreateWindowExA(0, "Button", "*", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2, 0, filesbar::kCloseButtonSize,
                              filesbar::kCloseButtonSize, bar.window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCloseButtonId)), app.instance, nullptr);
  SendMessageA(bar.close, WM_SETFONT, reinterpret_cast<WPARAM>(BarFont()), FALSE);
  Editor& ed = TheEditor();
  const Document* currentDoc = &ed.document();
  for (const auto& doc : ed.documents()) {
    bar.entries.push_back({filesbar::BarName(doc->name()), doc.get(), nullptr});
    if (doc.get() == currentDoc) bar.current = static_cast<int>(bar.entries.size() - 1);
  }
  for (std::size_t i = 0; i < bar.entries.size(); ++i) CreateButton(i);
  const RECT& remembered = app.filesBarRect;
  // The remembered width is kept as the width for the grid; with nothing remembered it is zero.
  LayOut(remembered.right - remembered.left > 0 ? remembered.right - remembered.left : 0, true);
  RememberRect();
}

void FilesBarAppendCurrent() {
  Bar& bar = TheBar();
  if (!bar.window) return;
  const Document* doc = &TheEditor().document();
  // A second window on the same document adds no button; the existing one just becomes current.
  for (std::size_t i = 0; i < bar.entries.size(); ++i)
    if (bar.entries[i].doc == doc) {
      bar.current = static_cast<int>(i);
      RepaintButtons();
      return;
    }
  bar.entries.push_back({filesbar::BarName(doc->name()), doc, nullptr});
  bar.current = static_cast<int>(bar.entries.size() - 1);
  // Sent, so the button exists and the bar is laid out by the time this returns.
  SendMessageA(bar.window, kMsgFilesBarAppended, 0, 0);
}

void TellFilesBar(UINT message, const Document* doc) {
  // Sent, so a removed document's pointer is out of the entries before the caller goes on and may
  // free the document.
  if (HWND w = TheBar().window) SendMessageA(w, message, 0, reinterpret_cast<LPARAM>(doc));
}

void CloseFilesBarAtEnd() {
  // Sent and not posted, so the placement is stored on return without a message loop having to
  // run.
  if (HWND w = TheBar().window) SendMessageA(w, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK FilesBarProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  // A C++ exception must not travel through the system code that calls a window procedure; the
  // message gets the default treatment instead.
  try {
    return Handle(window, message, wp, lp);
  } catch (...) {
    return DefWindowProcA(window, message, wp, lp);
  }
}

}  // namespace vexal
