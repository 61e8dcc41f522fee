// The mouse's decisions on the current view.
#include "editor/input/mouse_selection.h"

#include <algorithm>
#include <cstdlib>

#include "editor/input/editor_input.h"
#include "editor/input/input_recorder.h"
#include "editor/input/words.h"
#include "editor/text/editor.h"

namespace vexal {

// Turns button and pointer events into changes to the current view's dot, mark and scroll
// position, and returns a reply saying which capture, timer and repaint steps the window must
// carry out. A plain left press puts the mark where the dot lands and starts a drag. Move then
// shifts only the dot, so the selection is the text between the two, and EndDrag drops it when
// they coincide. The drag, capture and timer flags carry over between calls, so Move and Release
// do nothing unless a left press began a drag.
void MouseSelection::DotToPoint(EditView& view, int x, int y, const MouseGeometry& g) {
  Document& doc = view.document();
  if (doc.Empty()) return;
  const int lineHeight = std::max(g.lineHeight, 1), charWidth = std::max(g.charWidth, 1);
  const int row = std::max(0, y) / lineHeight;
  std::uint32_t number = doc.IsHeader(view.top.line()) ? 1 : doc.LineNumberOf(view.top.line());
  number = std::min<std::uint32_t>(number + static_cast<std::uint32_t>(row), doc.lineCount());
  const int pixels = std::max(0, x - g.textLeft);
  // Half a character is added so the division rounds to the nearer column edge: with charWidth 8
  // and textLeft 0, x = 11 gives column 1 and x = 12 gives column 2, before the horizontal offset
  // is added.
  const int column = (pixels + charWidth / 2) / charWidth + view.horizontalOffset;
  editor_.GoToLineColumn(number, static_cast<std::uint32_t>(column));
}

bool MouseSelection::EdgeScroll(EditView& view, int x, const MouseGeometry& g) {
  const int fromText = x - g.textLeft;
  if (x > g.clientWidth - kMouseRightStrip) {
    TextLine* line = view.dot.line();
    const int width = line && !view.document().IsHeader(line)
                          ? static_cast<int>(editor_.DisplayColumn(*line, line->length)) : 0;
    if (width <= view.horizontalOffset + g.textColumns) return false;
    view.horizontalOffset += kMouseEdgeScroll;
    StepDot(editor_, kMouseEdgeScroll);
    return true;
  }
  if (fromText >= 1 && fromText <= kMouseLeftStrip && view.horizontalOffset > 0) {
    // Clipped so the offset cannot go below zero: at offset 4 the view moves back 4 columns, not
    // 10.
    const int step = std::min(kMouseEdgeScroll, view.horizontalOffset);
    view.horizontalOffset -= step;
    StepDot(editor_, -step);
    return true;
  }
  return false;
}

MouseReply MouseSelection::Press(MouseButton button, bool shift, int x, int y, const MouseGeometry& g,
                                 bool& swallowClick) {
  EditView& view = editor_.view();
  MouseReply reply;
  reply.handled = true;
  // A press that scrolls sideways ends here, with no undo record, no change to the mark and no new
  // drag.
  if (EdgeScroll(view, x, g)) {
    reply.refresh = true;
    return reply;
  }
  if (dragging_ || (button == MouseButton::Left && swallowClick)) {
    swallowClick = false;
    return reply;
  }
  // The record is made from the remembered position, so both calls come in this order and before
  // the dot moves.
  recorder_.RememberPosition();
  recorder_.Record();
  const bool extend = button == MouseButton::Left && shift;
  // Saved before DotToPoint overwrites the dot; a Shift+click without a mark uses this old place
  // as its anchor.
  TextLine* anchorLine = view.dot.line();
  const std::uint32_t anchorOffset = view.dot.offset();
  if (!extend || !view.HasMark()) input_.DropSelection();
  DotToPoint(view, x, y, g);
  if (extend) {
    if (!view.HasMark()) view.mark.Set(anchorLine, anchorOffset);
    view.redraw |= kRedrawAll;
  } else {
    view.mark.Set(view.dot.line(), view.dot.offset());
    if (button == MouseButton::Left) dragging_ = true;
  }
  lastX_ = x;
  lastY_ = y;
  reply.refresh = true;
  return reply;
}

MouseReply MouseSelection::ScrollOutside(EditView& view, int x, int y, const MouseGeometry& g) {
  Document& doc = view.document();
  TextLine* top = view.top.line();
  if (y < 0 && top && !doc.IsHeader(top) && !doc.IsHeader(top->previous)) {
    view.top.Set(&doc, top->previous, 0);
    DotToPoint(view, x, 0, g);
  } else if (y >= g.clientHeight) {
    TextLine* last = top;
    for (int i = 1; i < view.rows && last && !doc.IsHeader(last->next); ++i) last = last->next;
    if (last && !doc.IsHeader(last) && !doc.IsHeader(last->next)) {
      view.top.Set(&doc, top->next, 0);
      DotToPoint(view, x, (view.rows - 1) * std::max(g.lineHeight, 1), g);
    }
  }
  MouseReply reply;
  reply.handled = reply.refresh = true;
  // The timer is requested once; later steps find the flag set and leave it running.
  if (!timer_) {
    timer_ = true;
    reply.startTimer = true;
  }
  lastX_ = x;
  lastY_ = y;
  return reply;
}

MouseReply MouseSelection::Move(int x, int y, const MouseGeometry& g) {
  if (!dragging_) return {};
  EditView& view = editor_.view();
  if (y < 0 || y >= g.clientHeight) return ScrollOutside(view, x, y, g);
  MouseReply reply;
  reply.handled = true;
  if (timer_) {
    timer_ = false;
    reply.stopTimer = true;
  }
  // Jitter within one character sideways and half a line vertically is ignored, so a slightly
  // shaky click selects nothing. The reply may still carry stopTimer from above.
  if (std::abs(x - lastX_) < std::max(g.charWidth, 1) && std::abs(y - lastY_) < std::max(g.lineHeight, 1) / 2)
    return reply;
  if (!captured_) {
    captured_ = true;
    reply.capture = true;
  }
  DotToPoint(view, x, y, g);
  view.redraw |= kRedrawAll;
  lastX_ = x;
  lastY_ = y;
  reply.refresh = true;
  return reply;
}

void MouseSelection::EndDrag(MouseReply& reply) {
  dragging_ = false;
  if (captured_) reply.releaseCapture = true;
  captured_ = false;
  if (timer_) reply.stopTimer = true;
  timer_ = false;
  EditView& v = editor_.view();
  // A click that never moved leaves mark and dot at the same place; dropping the mark avoids an
  // empty selection.
  if (v.mark.IsSet() && v.mark.line() == v.dot.line() && v.mark.offset() == v.dot.offset()) input_.DropSelection();
}

MouseReply MouseSelection::Release() {
  if (!dragging_) return {};
  MouseReply reply;
  reply.handled = reply.refresh = true;
  EndDrag(reply);
  return reply;
}

MouseReply MouseSelection::DoubleClick(bool pendingActivation) {
  MouseReply reply;
  reply.handled = true;
  if (dragging_ || pendingActivation) return reply;
  input_.SelectWord();
  reply.refresh = true;
  return reply;
}

MouseReply MouseSelection::FocusLost() {
  // The reply stays unhandled so the window passes the message on, yet it can still ask for the
  // capture and timer to be released.
  MouseReply reply;
  if (dragging_ || captured_) EndDrag(reply);
  return reply;
}

}  // namespace vexal
