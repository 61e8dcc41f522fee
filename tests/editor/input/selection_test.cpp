// Keys, motions and selection commands: the goal column, Home, the Shift steps back onto the
// mark, word motion and selection, and the spaces and tabs conversion.
#include <gtest/gtest.h>

#include "editor/input/input_fixture.h"
#include "editor/input/words.h"

namespace vexal::testing {
namespace {

// Drives EditorInput with Windows virtual-key codes and numbered commands, then reads the dot, the
// mark, the region text and the recorder's log. Plain keys move the dot, while the selecting
// commands set a mark if there is none and extend from it. A mark therefore carries over from one
// command to the next until something drops it.
constexpr int kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E, kEnd = 0x23;

class Selection : public InputFixture {};

TEST_F(Selection, VerticalMotionKeepsTheGoalColumn) {
  Open("C:\\T.TXT", "abcdefgh\nab\n\tabcdefgh");
  Dot(1, 6);
  input.Key(kDown, 1, false);
  // The short line stops the dot at its end, but the goal must stay at column 6. If it became 2,
  // the next step would not reach offset 3.
  EXPECT_EQ(DotPos(), (Pos{2, 2}));
  input.Key(kDown, 1, false);
  EXPECT_EQ(DotPos(), (Pos{3, 3}));  // column 6: the tab fills columns 0 to 3
  input.Key(kUp, 1, false);
  input.Key(kUp, 1, false);
  EXPECT_EQ(DotPos(), (Pos{1, 6}));
  input.Key(kUp, 1, false);  // on the first line: nothing to record
  // Five keys were pressed, and the last could not move.
  EXPECT_EQ(recorder.log.size(), 4u);
}

TEST_F(Selection, HomeEndLeftRightDelete) {
  Open("C:\\T.TXT", "   word\nnext");
  Dot(1, 6);
  input.Key(kHome, 1, false);
  // The first Home goes to the first character that is not blank, and a second one from there to
  // column 0.
  EXPECT_EQ(DotPos(), (Pos{1, 3}));
  input.Key(kHome, 1, false);
  EXPECT_EQ(DotPos(), (Pos{1, 0}));
  input.Key(kEnd, 1, false);
  EXPECT_EQ(DotPos(), (Pos{1, 7}));
  input.Key(kRight, 1, false);
  EXPECT_EQ(DotPos(), (Pos{2, 0}));
  input.Key(kLeft, 2, false);
  EXPECT_EQ(DotPos(), (Pos{1, 6}));
  input.Key(kDelete, 1, false);
  EXPECT_EQ(Lines(editor.document())[0], "   wor");
}

TEST_F(Selection, ShiftStepsBackOntoTheMarkLeaveNoSelection) {
  Open("C:\\T.TXT", "abcdef");
  Dot(1, 2);
  for (int i = 0; i < 3; ++i) input.Command(1154);
  EXPECT_TRUE(HasMark());
  EXPECT_EQ(*editor.RegionToText(), "cde");
  for (int i = 0; i < 3; ++i) input.Command(1155);
  // The third step back brings the dot onto the mark, and the empty selection is dropped.
  EXPECT_FALSE(HasMark());
}

TEST_F(Selection, ShiftRightAtTheEndRecordsNothing) {
  Open("C:\\T.TXT", "ab");
  Dot(1, 2);
  input.Command(1154);
  EXPECT_TRUE(recorder.log.empty());
  // The mark is set even though the dot cannot move, so the selection is empty but present.
  EXPECT_TRUE(HasMark());
  EXPECT_EQ(DotPos(), (Pos{1, 2}));
}

TEST_F(Selection, SelectsToLineEndsWordsAndTheDocument) {
  Open("C:\\T.TXT", "one two three\nfour");
  Dot(1, 4);
  input.Command(1188);
  EXPECT_EQ(*editor.RegionToText(), "two three");
  // Without this the old mark would stay and the next command would extend from it.
  input.DropSelection();
  Dot(1, 5);
  input.SelectWord();
  EXPECT_EQ(*editor.RegionToText(), "two");
  input.DropSelection();
  Dot(1, 4);
  input.Command(1165);
  // The word step runs to the start of the next word, so the blank is included, unlike with
  // SelectWord.
  EXPECT_EQ(*editor.RegionToText(), "two ");
  // Extends the selection still standing, without dropping it first.
  input.Command(1172);
  EXPECT_EQ(DotPos(), (Pos{2, 4}));
  input.Command(1121);  // Ctrl+Home drops the selection
  EXPECT_FALSE(HasMark());
  EXPECT_EQ(DotPos(), (Pos{1, 0}));
}

TEST_F(Selection, WordMotionCrossesLines) {
  Open("C:\\T.TXT", "a = b;\n  c");
  Dot(1, 0);
  ASSERT_TRUE(NextWord(editor));
  // The "=" is passed over: only names count as stops here.
  EXPECT_EQ(DotPos(), (Pos{1, 4}));
  ASSERT_TRUE(NextWord(editor));
  EXPECT_EQ(DotPos(), (Pos{2, 2}));
  ASSERT_TRUE(NextWord(editor));  // past the last word: the end of the text
  EXPECT_EQ(DotPos(), (Pos{2, 3}));
  EXPECT_FALSE(NextWord(editor));
  ASSERT_TRUE(PreviousWord(editor));
  EXPECT_EQ(DotPos(), (Pos{2, 2}));
  ASSERT_TRUE(PreviousWord(editor));
  EXPECT_EQ(DotPos(), (Pos{1, 4}));
}

TEST_F(Selection, ConvertsIndentationThroughThePrimitives) {
  // Widths are worked out with tab stops at every 4 columns. A tab, two blanks and a tab reach
  // column 8, hence two tabs; a tab and one blank reach column 5, hence five blanks.
  struct Case {
    bool toTabs;
    const char* line;
    const char* expected;
  } cases[] = {
      {true, "          x", "\t\t  x"},  // ten blanks, tab width 4
      {true, "   x", "   x"},            // three blanks: left alone
      {true, "\t  \tx", "\t\tx"},
      {false, "\t x", "     x"},
      {false, "    x", "    x"},
  };
  for (const Case& c : cases) {
    Open("C:\\T.TXT", std::string("first\n") + c.line);
    Dot(2, 0);
    TextLine* second = editor.document().LineAt(2);
    // In the first case this is offset 11, while the converted line has length 5, so the
    // conversion must pull the anchor back inside the line.
    Anchor mark(editor.document(), second, second->length);  // another view's place at the line's end
    input.Command(c.toTabs ? 1189 : 1190);
    EXPECT_EQ(Lines(editor.document())[1], c.expected) << c.line;
    EXPECT_EQ(mark.line(), editor.document().LineAt(2));
    EXPECT_LE(mark.offset(), editor.document().LineAt(2)->length);
  }
}

}  // namespace
}  // namespace vexal::testing
