// The data tip: while the debuggee is halted and the mouse rests over a name in the active
// editor window, the name's value is shown in a small window just below the mouse. A timer
// polls the mouse (1500 ms after the run starts, 800 ms while no tip shows, 200 ms while one
// shows); a moved mouse hides the tip.
#include <windows.h>

#include <algorithm>

#include "debugger/views/expression_extract.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/views_state.h"
#include "editor/input/words.h"
#include "editor/text/edit_view.h"
#include "editor/text/editor.h"
#include "editor/text/text_line.h"
#include "editor/view/win32/view_window.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {

constexpr UINT_PTR kTipTimer = 1500;
constexpr UINT kFirstDelayMs = 1500, kHiddenDelayMs = 800, kShownDelayMs = 200;
constexpr int kBelowMouse = 10, kPadX = 5, kPadY = 3;
constexpr std::size_t kTipLength = 200;
constexpr char kTipClass[] = "VexalDataTip";

// One instance is shared by the timer tick, the placement and the paint procedure. `text` must
// outlive the call that sets it, because WM_PAINT draws from it later.
struct TipState {
  HWND tip = nullptr;
  POINT last{-1, -1};
  std::string text;
};

TipState& Tip() {
  static TipState state;
  return state;
}

LRESULT CALLBACK TipProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT r;
    GetClientRect(w, &r);
    r.left += kPadX / 2;
    r.top += kPadY / 2;
    // DT_NOPREFIX keeps an ampersand in the value visible instead of turning it into an underline.
    DrawTextA(dc, Tip().text.c_str(), -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, message, wp, lp);
}

// The access path under a point of the active editor window, or "".
std::string ExpressionAt(HWND window, POINT client) {
  Editor& ed = TheEditor();
  EditView& view = ed.view();
  if (reinterpret_cast<HWND>(view.window) != window || !view.top.line()) return {};
  // The lower bound of 1 protects the divisions below when the metrics are still zero.
  int lineHeight = std::max(App().lineHeight, 1), charWidth = std::max(App().charWidth, 1);
  win32::ViewEnvironment env;
  env.debugging = App().debugging;
  int left = win32::TextLeftOf(view, env);
  if (client.x < left) return {};
  TextLine* line = view.top.line();
  // Rows are counted from the top visible line: with a line height of 16, y = 40 gives row 2, so
  // two steps along `next`. Reaching the header means the point lies below the last line.
  for (int row = client.y / lineHeight; row > 0 && line; --row) {
    line = line->next;
    if (line == view.document().header()) return {};
  }
  if (!line || line == view.document().header()) return {};
  // With left = 18, charWidth = 8 and horizontalOffset = 4, x = 58 gives (58 - 18) / 8 + 4 =
  // column 9.
  std::uint32_t column = static_cast<std::uint32_t>((client.x - left) / charWidth + view.horizontalOffset);
  std::uint32_t offset = ed.OffsetAtColumn(*line, column);
  std::string_view text = line->View();
  if (offset >= text.size() || !IsWordChar(text[offset])) return {};
  std::size_t end = offset;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  // The path reaching the word: "p->next->x" over x, "a[i]" over a's index left alone.
  std::size_t start = offset;
  // Over the x of "p->next->x", start goes 9, 7, 3, 1, 0: a word is crossed, then its separator,
  // and so on. The end stays at the pointed word, so members to its right are not evaluated.
  for (;;) {
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    if (start >= 1 && text[start - 1] == '.') --start;
    else if (start >= 2 && text.substr(start - 2, 2) == "->") start -= 2;
    else break;
    if (start == 0 || !IsWordChar(text[start - 1])) break;
  }
  auto found = ExtractExpressions(text.substr(start, end - start), 1);
  return found.empty() ? std::string() : found.front();
}

// The window is created on the first tip and reused afterwards, hidden and shown again as needed.
void Place(const POINT& mouse, const std::string& text) {
  TipState& t = Tip();
  // A longer value is cut to 200 characters plus three dots, which bounds the window's width.
  t.text = text.size() > kTipLength ? text.substr(0, kTipLength) + "..." : text;
  if (!t.tip) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = win32::GuardedWindowProc<TipProc>;
    wc.hInstance = App().instance;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 225));
    wc.lpszClassName = kTipClass;
    RegisterClassA(&wc);
    t.tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTipClass, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                            App().frame, nullptr, App().instance, nullptr);
    if (!t.tip) return;
  }
  // The text must be measured in the font TipProc paints with, or the window would not fit it.
  HDC dc = GetDC(t.tip);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, t.text.c_str(), static_cast<int>(t.text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(t.tip, dc);
  SetWindowTextA(t.tip, t.text.c_str());
  // A text of 80 by 12 pixels gives a window of 87 by 17. SWP_NOACTIVATE leaves the keyboard focus
  // in the editor.
  SetWindowPos(t.tip, HWND_TOPMOST, mouse.x, mouse.y + kBelowMouse, size.cx + kPadX + 2, size.cy + kPadY + 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A new value of the same size would not cause a repaint by itself.
  InvalidateRect(t.tip, nullptr, TRUE);
}

}  // namespace

bool DataTipShown() { return Tip().tip && IsWindowVisible(Tip().tip); }

void HideDataTip() {
  if (DataTipShown()) ShowWindow(Tip().tip, SW_HIDE);
}

void StartDataTip(HWND host) {
  Tip().last = POINT{-1, -1};
  SetTimer(host, kTipTimer, kFirstDelayMs, nullptr);
}

void StopDataTip(HWND host) {
  KillTimer(host, kTipTimer);
  HideDataTip();
}

// A tip needs two ticks in a row with the mouse at the same place; the first merely records the
// position.
void DataTipTick(HWND host) {
  TipState& t = Tip();
  POINT p;
  bool stayed = GetCursorPos(&p) && p.x == t.last.x && p.y == t.last.y;
  t.last = p;
  if (!stayed) {
    bool wasShown = DataTipShown();
    HideDataTip();
    // The slower period returns only after a tip was up, so the first delay stays in force until a
    // tip has been shown.
    if (wasShown) SetTimer(host, kTipTimer, kHiddenDelayMs, nullptr);
    return;
  }
  if (DataTipShown() || !ViewsHaltedNow() || !App().activeDocumentWindow) return;
  HWND under = WindowFromPoint(p);
  // This also rejects a spot where another window covers the editor.
  if (under != App().activeDocumentWindow) return;
  POINT client = p;
  ScreenToClient(under, &client);
  std::string expression = ExpressionAt(under, client);
  if (expression.empty()) return;
  EvalContext c = ViewContext();
  EvalResult r = Evaluate(c, expression, false);  // structures stay folded in a tip
  if (!r.ok) return;
  std::string line = r.line;
  // The tip is drawn as a single line, so line breaks become spaces.
  std::replace(line.begin(), line.end(), '\n', ' ');
  Place(p, line);
  SetTimer(host, kTipTimer, kShownDelayMs, nullptr);
}

}  // namespace vexal::debugger
