// The view of a document window: painting, updating, scrolling and the scroll bar; see
// view_window.h.
#include "editor/view/win32/view_window.h"

#include <algorithm>
#include <optional>

#include "editor/language/language.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "editor/view/scroll.h"

namespace vexal::win32 {

namespace {

// One virtual screen for the program: 3 times the rows of a full screen of menu-bar height.
ViewScreen& Screen() {
  static ViewScreen screen(static_cast<std::size_t>(
      std::max(3 * GetSystemMetrics(SM_CYFULLSCREEN) / std::max(GetSystemMetrics(SM_CYMENU), 1), 60)));
  return screen;
}

std::optional<ViewStyle>& CachedStyle() {
  static std::optional<ViewStyle> style;
  return style;
}

bool& LevelsShown() {
  static bool shown = false;
  return shown;
}

// The document's language, or, while none has been chosen for it, the built-in language of its
// file name, so that sources are coloured either way.
const LanguageDef* LanguageOf(const Document& doc) {
  if (doc.language) return doc.language;
  static const LanguageList builtIn;
  return builtIn.ForFileName(doc.name());
}

ViewContext ContextFor(HWND window, HDC dc, EditView& view, const ViewEnvironment& env) {
  ViewContext ctx;
  if (env.style) {
    ctx.style = *env.style;
    ctx.style.tabWidth = SaneTabWidth(env.style->tabWidth);
  } else {
    if (!CachedStyle()) CachedStyle() = env.settings ? ReadViewStyle(*env.settings) : ViewStyle{};
    ctx.style = *CachedStyle();
  }
  ctx.language = LanguageOf(view.document());
  ctx.debugging = env.debugging;
  ctx.showBraceLevels = LevelsShown() && (view.document().flags & kDocCSource);
  ctx.metrics = MeasureFont(dc, env.tools.font);
  RECT client;
  GetClientRect(window, &client);
  ctx.clientWidth = std::max<int>(client.right, 1);
  view.rows = std::max<int>(1, client.bottom / ctx.metrics.lineHeight);
  return ctx;
}

void PlaceCaret(HWND window, EditView& view, const ViewContext& ctx) {
  if (GetFocus() != window) return;
  SetCaretPos(Screen().CaretX(view, ctx), Screen().CaretY(view, ctx));
}

// Makes `view` current for as long as it lives, and the previous view current again after.
class CurrentFor {
 public:
  CurrentFor(Editor& ed, EditView& view) : ed_(ed), previous_(&ed.view()) {
    if (previous_ != &view) ed.MakeViewCurrent(view);
  }
  ~CurrentFor() {
    if (previous_ != &ed_.view()) {
      ed_.MakeViewCurrent(*previous_);
      Screen().InvalidateAll();
    }
  }
  CurrentFor(const CurrentFor&) = delete;
  CurrentFor& operator=(const CurrentFor&) = delete;

 private:
  Editor& ed_;
  EditView* previous_;
};

// Nothing thrown may leave for the window procedure: running out of memory while painting
// leaves the window as it was, and the next paint tries again.
template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    Screen().InvalidateAll();
  }
}

void ScrollBarUnguarded(HWND window, Editor& ed, EditView& view) {
  Document& doc = view.document();
  const std::uint32_t dot = &ed.view() == &view ? ed.DotLineNumber() : doc.LineNumberOf(view.dot.line());
  const ScrollBarState bar = ScrollBarFor(doc.lineCount(), dot, std::max(view.rows, 1));
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  si.nMin = bar.minimum;
  si.nMax = bar.maximum;
  si.nPos = bar.position;
  si.nPage = 0;
  SetScrollInfo(window, SB_VERT, &si, TRUE);
}

void UpdateUnguarded(Editor& ed, const ViewEnvironment& env) {
  EditView& view = ed.view();
  const auto window = reinterpret_cast<HWND>(view.window);
  if (!window || !IsWindow(window)) return;
  HDC dc = GetDC(window);
  const ViewContext ctx = ContextFor(window, dc, view, env);
  const UpdateResult result = Screen().Update(ed, ctx);
  RECT client;
  GetClientRect(window, &client);
  HideCaret(window);
  if (result.hint != kHintNone && !result.full) {
    // The whole rows move by one line. The strip below the last whole row stays out of it, so
    // that what the move uncovers is exactly the new row's place; that row, and every other row
    // that changed, is painted at once. What was covered by other windows comes through WM_PAINT.
    const int h = ctx.metrics.lineHeight;
    const int dy = result.hint == kHintMovedDown ? -h : h;
    const RECT rows{0, 0, client.right, std::min<LONG>(client.bottom, Screen().shownRows() * h)};
    ScrollWindowEx(window, 0, dy, &rows, &rows, nullptr, nullptr, SW_INVALIDATE);
    PaintRows(dc, Screen(), view, ctx, env.tools, client.bottom, /*all=*/false);
  } else if (result.paint) {
    PaintRows(dc, Screen(), view, ctx, env.tools, client.bottom, result.full);
  }
  PlaceCaret(window, view, ctx);
  ShowCaret(window);
  ReleaseDC(window, dc);
  ScrollBarUnguarded(window, ed, view);
}

void ScrollUnguarded(HWND window, Editor& ed, EditView& view, int request, UndoLog& undo,
                     const ViewEnvironment& env) {
  if (&ed.view() != &view) return;
  std::int64_t argument = 1;
  if (request == kScrollThumbPosition || request == kScrollThumbTrack) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, SB_VERT, &si);  // 32 bits, past the 16-bit field of the message
    argument = si.nTrackPos;
  }
  undo.SetMessage({view.window, kUndoVScroll, static_cast<std::uint32_t>(request), 0});
  undo.RememberPosition(ed);
  const UndoPosition before = UndoLog::PositionOfDot(ed);
  if (!ScrollView(ed, request, argument)) return;
  if (UndoLog::PositionOfDot(ed) != before) undo.Record(ed);
  UpdateUnguarded(ed, env);
}

void PaintInto(HWND window, HDC dc, PAINTSTRUCT& ps, Editor& ed, EditView* view, const ViewEnvironment& env) {
  if (!view) {
    const ViewStyle style = env.settings ? ReadViewStyle(*env.settings) : ViewStyle{};
    HBRUSH bg = CreateSolidBrush(style.background);
    FillRect(dc, &ps.rcPaint, bg);
    DeleteObject(bg);
    return;
  }
  HideCaret(window);
  {
    CurrentFor current(ed, *view);
    view->redraw |= kRedrawAll;  // whatever changed without telling, the window shows it now
    view->reframe = 0;
    const ViewContext ctx = ContextFor(window, dc, *view, env);
    Screen().Update(ed, ctx);
    RECT client;
    GetClientRect(window, &client);
    PaintRows(dc, Screen(), *view, ctx, env.tools, client.bottom, /*all=*/true);
    PlaceCaret(window, *view, ctx);
  }
  ShowCaret(window);
}

}  // namespace

void ReloadViewStyle() { CachedStyle().reset(); }
void ShowBraceLevels(bool on) {
  LevelsShown() = on;
  Screen().InvalidateAll();
}
bool BraceLevelsShown() { return LevelsShown(); }

int TextLeftOf(const EditView& view, const ViewEnvironment& env) {
  ViewContext ctx;
  ctx.debugging = env.debugging;
  ctx.showBraceLevels = LevelsShown() && (view.document().flags & kDocCSource);
  return ctx.Margin();
}

void PaintDocumentView(HWND window, Editor& ed, EditView* view, const ViewEnvironment& env) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  Guarded([&] { PaintInto(window, dc, ps, ed, view, env); });
  EndPaint(window, &ps);
}

void UpdateCurrentView(Editor& ed, const ViewEnvironment& env) {
  Guarded([&] { UpdateUnguarded(ed, env); });
}

void ScrollDocumentView(HWND window, Editor& ed, EditView& view, int request, UndoLog& undo,
                        const ViewEnvironment& env) {
  Guarded([&] { ScrollUnguarded(window, ed, view, request, undo, env); });
}

void UndoInCurrentView(Editor& ed, UndoLog& undo, const ViewEnvironment& env) {
  Guarded([&] {
    if (undo.Undo(ed, ed.view().window) == UndoOutcome::Nothing) return;
    UpdateUnguarded(ed, env);
  });
}

void UpdateDocumentScrollBar(HWND window, Editor& ed, EditView& view) {
  Guarded([&] { ScrollBarUnguarded(window, ed, view); });
}

}  // namespace vexal::win32
