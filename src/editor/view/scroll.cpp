// The scroll bar's arithmetic and the scroll commands; see scroll.h.
#include "editor/view/scroll.h"

#include <algorithm>

#include "editor/text/editor.h"
#include "editor/view/line_walk.h"

namespace vexal {

// Converts between line numbers and scroll bar positions, and carries out scroll commands. Line
// and page commands set the top line themselves and choose a dot that stays in the window; thumb
// and end commands move the dot and ask for a full redraw, leaving the top line alone. Both
// conversions use this step, so they agree when given the same line count.
std::uint32_t ScrollBarStep(std::uint32_t lineCount) { return lineCount > kScrollBarStepLimit ? 10 : 1; }

ScrollBarState ScrollBarFor(std::uint32_t lineCount, std::uint32_t dotLine, std::int32_t rows) {
  ScrollBarState s;
  if (static_cast<std::int64_t>(lineCount) < rows) return s;
  const std::uint32_t k = ScrollBarStep(lineCount);
  s.hidden = false;
  s.minimum = 1;
  s.maximum = static_cast<std::int32_t>(lineCount / k + 1);
  s.position = static_cast<std::int32_t>(std::min(dotLine, lineCount) / k);
  return s;
}

std::uint32_t LineOfThumb(std::int64_t position, std::uint32_t lineCount) {
  if (lineCount == 0) return 0;
  // The product can pass the end: position 4001 of 40000 lines gives 40010, which the clamp brings
  // back to 40000.
  const std::int64_t line = std::max<std::int64_t>(position, 1) * ScrollBarStep(lineCount);
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(line, 1, lineCount));
}

namespace {

// Keeps the dot's byte offset, cut to the new line's length.
void ClipDot(Editor& ed, TextLine* line) {
  EditView& v = ed.view();
  ed.SetDot(line, ed.document().IsHeader(line) ? 0 : std::min(v.dot.offset(), line->length));
}

bool LineUp(Editor& ed) {
  EditView& v = ed.view();
  Document& doc = ed.document();
  TextLine* top = v.top.line();
  if (doc.Empty() || top == doc.first() || v.dot.line() == doc.first() || doc.IsHeader(top->previous)) return false;
  v.top.Set(top->previous, 0);
  // The dot keeps its line and sinks one row with the text; on the bottom row it would leave the
  // window, so it takes the previous line and keeps its row.
  if (v.dotRow + 1 >= std::max(v.rows, 1)) ClipDot(ed, v.dot.line()->previous);
  else ++v.dotRow;
  v.redraw |= kRedrawAll | kScrolledUp;
  return true;
}

bool LineDown(Editor& ed) {
  EditView& v = ed.view();
  Document& doc = ed.document();
  TextLine* top = v.top.line();
  TextLine* dot = v.dot.line();
  // Both the top and the dot need a real line below them, so scrolling down also stops when the
  // dot is on the last line.
  if (doc.IsHeader(dot) || doc.IsHeader(top) || doc.IsHeader(top->next) || doc.IsHeader(dot->next)) return false;
  v.top.Set(top->next, 0);
  if (v.dotRow - 1 < 0) ClipDot(ed, dot->next);
  else --v.dotRow;
  v.redraw |= kRedrawDotMoved | kRedrawAll | kScrolledDown;
  return true;
}

// A page is the window's rows less two; the top line moves by whole pages (not past the
// document's ends) and the dot keeps its row.
bool Page(Editor& ed, bool down, std::int64_t count) {
  EditView& v = ed.view();
  Document& doc = ed.document();
  if (doc.Empty()) return false;
  TextLine* top = v.top.line();
  if (doc.IsHeader(top)) top = doc.first();
  if (!down && top == doc.first()) return false;
  // With 20 rows a page is 18 lines; windows of one or two rows still move by one line, and a
  // count below 1 means one page.
  const std::int64_t step = std::max(v.rows - 2, 1) * std::max<std::int64_t>(count, 1);
  TextLine* newTop = StepLines(doc, top, down ? step : -step);
  if (doc.IsHeader(newTop)) newTop = doc.last();
  // Fewer lines than dotRow may remain below the new top; the dot then goes to the last line.
  TextLine* dot = StepLines(doc, newTop, std::max(v.dotRow, 0));
  if (doc.IsHeader(dot)) dot = doc.last();
  if (newTop == top && dot == v.dot.line()) return false;
  v.top.Set(newTop, 0);
  ClipDot(ed, dot);
  v.redraw |= kRedrawAll;
  return true;
}

}  // namespace

bool ScrollView(Editor& ed, int code, std::int64_t argument) {
  Document& doc = ed.document();
  EditView& v = ed.view();
  switch (code) {
    case kScrollLineUp: return LineUp(ed);
    case kScrollLineDown: return LineDown(ed);
    case kScrollPageUp: return Page(ed, false, argument);
    case kScrollPageDown: return Page(ed, true, argument);
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
      if (doc.Empty()) return false;
      MoveDotToLine(ed, LineOfThumb(argument, doc.lineCount()), 0);
      v.redraw |= kRedrawAll;
      return true;
    }
    case kScrollTop:
      if (doc.Empty()) return false;
      ed.SetDot(doc.first(), 0);
      v.redraw |= kRedrawAll;
      return true;
    case kScrollBottom:
      if (doc.Empty()) return false;
      ed.SetDot(doc.last(), doc.last()->length);
      v.redraw |= kRedrawAll;
      return true;
    default: return false;
  }
}

}  // namespace vexal
