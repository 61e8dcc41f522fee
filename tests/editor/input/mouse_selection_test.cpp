// The mouse's decisions: where a click puts the dot, Shift+click, the side strips, drags and
// the scrolling outside the window, each checked on the view and on the reply to the window.
#include "editor/input/mouse_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "input_fixture.h"

namespace vexal {
namespace {

using testing::Pos;

// Feeds pixel positions to MouseSelection and checks both the view and the MouseReply, which tells
// the window what to do about capture, timer and repaint. Press sets the dot and mark and may
// start a drag, Move extends it or scrolls when the pointer is outside, and Release or FocusLost
// ends it. The drag lives in the mouse object between calls, so a test has to release one click
// before it makes the next. The dot, the mark, the top line and the horizontal offset are kept in
// the editor's view, where tests also set them directly.
constexpr int kW = 8, kH = 16;
// The left edge of a column, where a click lands exactly on that column.
int X(int column) { return column * kW; }
// The middle of a row, so a few pixels up or down stay in the same row.
int Y(int row) { return row * kH + kH / 2; }

class MouseSelectionTest : public testing::InputFixture {
 protected:
  MouseSelectionTest() : mouse(editor, input, recorder) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " of the text here, long enough to scroll\n";
    Open("m.c", text);
    // Must agree with the client height of ten rows in the geometry, since scrolling places the
    // dot by the row count.
    editor.view().rows = 10;
    // The client area is 404 pixels wide: 50 columns of 8 and 4 left over.
    geometry = {kW, kH, 50 * kW + 4, 10 * kH, 50, 0};
  }
  MouseReply Click(int x, int y, bool shift = false, MouseButton button = MouseButton::Left) {
    // A fresh false for each click makes it a real one. Press takes the flag by reference and can
    // change it.
    bool swallow = false;
    return mouse.Press(button, shift, x, y, geometry, swallow);
  }
  Pos Mark() { return PosOf(editor.document(), editor.view().mark); }
  std::uint32_t Top() { return editor.document().LineNumberOf(editor.view().top.line()); }

  MouseSelection mouse;
  MouseGeometry geometry;
};

TEST_F(MouseSelectionTest, AClickPutsTheDotUnderThePointer) {
  struct Case {
    const char* what;
    int top, horizontal, x, y;
    Pos dot;
  } cases[] = {
      {"row and column", 1, 0, X(3), Y(2), {3, 3}},
      {"past half a character rounds to the next column", 1, 0, X(3) + kW / 2, Y(0), {1, 4}},
      {"short of half stays", 1, 0, X(3) + kW / 2 - 1, Y(0), {1, 3}},
      {"rows count from the top line", 5, 0, X(2), Y(1), {6, 2}},
      {"below the text: the last line", 25, 0, X(2), Y(9), {30, 2}},
      {"the horizontal offset adds its columns", 1, 10, X(5), Y(0), {1, 15}},
      {"past the end of a line: its end", 1, 0, X(48), Y(0), {1, 46}},
      {"the leftmost pixels: before the first character", 3, 0, 3, Y(0), {3, 0}},
      {"the second column edge from the left", 1, 0, X(1) - 3, Y(0), {1, 1}},
  };
  for (const Case& c : cases) {
    Document& doc = editor.document();
    // Top line and offset are set for each case because the view is shared and would carry over
    // the previous one.
    editor.view().top.Set(&doc, doc.LineAt(c.top), 0);
    editor.view().horizontalOffset = c.horizontal;
    const MouseReply r = Click(c.x, c.y);
    EXPECT_TRUE(r.handled && r.refresh) << c.what;
    EXPECT_EQ(DotPos(), c.dot) << c.what;
    EXPECT_EQ(Mark(), c.dot) << c.what << ": the mark starts at the dot";
    EXPECT_TRUE(mouse.dragging()) << c.what;
    (void)mouse.Release();
  }
}

TEST_F(MouseSelectionTest, WithTheMarginShownAClickLandsOnTheColumnPaintedThere) {
  // The margin is taken off before the column is worked out: 20 + 24 gives column 3, where the
  // bare 44 would give 6.
  geometry.textLeft = 20;  // brace levels or a debug session
  (void)Click(20 + X(3), Y(1));
  EXPECT_EQ(DotPos(), (Pos{2, 3}));
  (void)mouse.Release();
  (void)Click(5, Y(2));
  EXPECT_EQ(DotPos(), (Pos{3, 0})) << "a click in the margin: the first column";
  (void)mouse.Release();
  // Five pixels into the text is inside the left strip. A full step of ten columns from offset 4
  // would go below zero, so it stops at 0.
  editor.view().horizontalOffset = 4;
  (void)Click(20 + 5, Y(2));
  EXPECT_EQ(editor.view().horizontalOffset, 0) << "the strip starts where the text does";
}

TEST_F(MouseSelectionTest, ShiftClickExtendsFromTheOldDotAndKeepsTheMark) {
  Dot(2, 1);
  (void)Click(X(4), Y(5), /*shift=*/true);
  EXPECT_EQ(Mark(), (Pos{2, 1}));
  EXPECT_EQ(DotPos(), (Pos{6, 4}));
  (void)mouse.Release();
  (void)Click(X(2), Y(0), /*shift=*/true);
  EXPECT_EQ(Mark(), (Pos{2, 1})) << "a second Shift+click moves the dot only";
  EXPECT_EQ(DotPos(), (Pos{1, 2}));
  (void)mouse.Release();
  (void)Click(X(2), Y(3), /*shift=*/true, MouseButton::Right);
  // Shift is held here too, yet mark and dot both move to the click.
  EXPECT_EQ(Mark(), (Pos{4, 2})) << "the right button never extends";
  EXPECT_FALSE(mouse.dragging()) << "nor starts a drag";
}

TEST_F(MouseSelectionTest, TheSideStripsScrollTenColumns) {
  Dot(1, 20);
  editor.view().horizontalOffset = 10;
  (void)Click(5, Y(4));
  EXPECT_EQ(editor.view().horizontalOffset, 0);
  EXPECT_EQ(DotPos(), (Pos{1, 10})) << "the dot steps with the text";
  (void)Click(5, Y(4));
  EXPECT_EQ(editor.view().horizontalOffset, 0) << "nothing left of the first column";
  EXPECT_EQ(DotPos(), (Pos{5, 1})) << "so it is a click";
  (void)mouse.Release();
  Dot(1, 20);
  (void)Click(geometry.clientWidth - 3, Y(4));
  EXPECT_EQ(editor.view().horizontalOffset, 0) << "the line fits: nothing to the right";
  EXPECT_EQ(DotPos(), (Pos{5, 46})) << "so it is a click too";
  (void)mouse.Release();
  Dot(1, 20);
  // With 30 columns showing, a line of 46 no longer fits, so the same pixel now scrolls instead of
  // placing the dot.
  geometry.textColumns = 30;
  (void)Click(geometry.clientWidth - 3, Y(4));
  EXPECT_EQ(editor.view().horizontalOffset, 10);
  EXPECT_EQ(DotPos(), (Pos{1, 30}));
  EXPECT_FALSE(mouse.dragging());
}

TEST_F(MouseSelectionTest, AClickThatOnlyActivatedTheWindowIsTaken) {
  Dot(3, 3);
  bool swallow = true;
  const MouseReply r = mouse.Press(MouseButton::Left, false, X(3), Y(0), geometry, swallow);
  EXPECT_TRUE(r.handled);
  // Press clears the flag, so one activation takes one click and the next counts.
  EXPECT_FALSE(swallow);
  EXPECT_EQ(DotPos(), (Pos{3, 3}));
  EXPECT_TRUE(recorder.log.empty()) << "nothing for undo";
  (void)Click(X(3), Y(0));
  EXPECT_EQ(recorder.log.size(), 1u) << "a real click is remembered for undo";
}

TEST_F(MouseSelectionTest, ADragSelectsAndCapturesOnce) {
  (void)Click(X(2), Y(1));
  // Two pixels across and three down stay in the same column and row as the press.
  EXPECT_FALSE(mouse.Move(X(2) + 2, Y(1) + 3, geometry).refresh) << "a tremble is not a drag";
  MouseReply r = mouse.Move(X(6), Y(3), geometry);
  EXPECT_TRUE(r.capture && r.refresh);
  EXPECT_EQ(Mark(), (Pos{2, 2}));
  EXPECT_EQ(DotPos(), (Pos{4, 6}));
  r = mouse.Move(X(2), Y(4), geometry);
  // Capture is asked for on the first real move only; the window holds it already.
  EXPECT_FALSE(r.capture);
  r = mouse.Release();
  EXPECT_TRUE(r.releaseCapture);
  EXPECT_TRUE(editor.view().HasMark()) << "the selection stays";
  EXPECT_FALSE(mouse.Move(X(9), Y(9), geometry).handled) << "no drag after the release";
}

TEST_F(MouseSelectionTest, AClickWithoutMovingLeavesNoSelection) {
  (void)Click(X(2), Y(1));
  const MouseReply r = mouse.Release();
  EXPECT_FALSE(r.releaseCapture);
  // The press set a mark at the dot. With no movement it encloses nothing and has to go, or later
  // motion would extend a selection.
  EXPECT_FALSE(editor.view().HasMark());
}

TEST_F(MouseSelectionTest, DraggingOutsideScrollsALineAStepUntilThePointerComesBack) {
  Document& doc = editor.document();
  editor.view().top.Set(&doc, doc.LineAt(5), 0);
  (void)Click(X(2), Y(2));
  MouseReply r = mouse.Move(X(3), geometry.clientHeight + 5, geometry);
  EXPECT_TRUE(r.startTimer);
  EXPECT_EQ(Top(), 6u);
  EXPECT_EQ(DotPos(), (Pos{15, 3})) << "the dot on the last row";
  // The pointer has not moved, yet each call outside the window scrolls one more line, which lets
  // a timer repeat the same position.
  r = mouse.Move(X(3), geometry.clientHeight + 5, geometry);
  EXPECT_FALSE(r.startTimer) << "the timer runs already";
  EXPECT_EQ(Top(), 7u);
  r = mouse.Move(X(3), -4, geometry);
  EXPECT_EQ(Top(), 6u);
  EXPECT_EQ(DotPos(), (Pos{6, 3}));
  r = mouse.Move(X(8), Y(4), geometry);
  EXPECT_TRUE(r.stopTimer);
  EXPECT_FALSE(mouse.autoScrolling());
  editor.view().top.Set(&doc, doc.LineAt(1), 0);
  (void)mouse.Move(X(8), -4, geometry);
  EXPECT_EQ(Top(), 1u) << "nothing above the first line";
  // The timer was started even though there was nothing to scroll, so the release must stop it.
  EXPECT_TRUE(mouse.Release().stopTimer);
  editor.view().top.Set(&doc, doc.LineAt(21), 0);
  (void)Click(X(2), Y(2));
  (void)mouse.Move(X(2), geometry.clientHeight, geometry);
  EXPECT_EQ(Top(), 21u) << "the last line already shows";
}

TEST_F(MouseSelectionTest, LosingTheFocusEndsTheDrag) {
  (void)Click(X(2), Y(1));
  (void)mouse.Move(X(5), Y(5), geometry);
  const MouseReply r = mouse.FocusLost();
  // The move before had captured the mouse, so losing the focus must give it back just as a
  // release does.
  EXPECT_TRUE(r.releaseCapture);
  EXPECT_FALSE(mouse.dragging());
  EXPECT_TRUE(mouse.DoubleClick(false).refresh);
  EXPECT_FALSE(mouse.DoubleClick(true).refresh) << "not while a click only activates the window";
}

}  // namespace
}  // namespace vexal
