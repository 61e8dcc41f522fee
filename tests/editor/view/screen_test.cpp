// The virtual screen: reframing, incremental rebuilding, the horizontal offset and the caret,
// selection extents, markers, scrolling and the scroll bar, and documents of every shape.
#include <gtest/gtest.h>

#include "editor/view/display_row.h"
#include "editor/view/scroll.h"
#include "view_fixture.h"

namespace vexal::testing {
namespace {

// Drives a ViewScreen through the fixture and checks what it would show: which lines are in the
// rows, how many rows were rebuilt or flagged, and where the caret and selection fall in pixels. A
// test moves the dot, edits or scrolls, and then calls Update(), which brings the rows and the
// view's dotRow and horizontalOffset up to date; reading them earlier would give the previous
// state. The scroll bar arithmetic is tested without a screen. The last test compares a screen
// updated step by step with one built afresh. The helper here ends each line with a newline, so
// line n reads "line n".
std::string NumberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

class ScreenTest : public ViewFixture {};

TEST_F(ScreenTest, ReframingShiftsByOneLineOrRecentres) {
  Open("A.TXT", NumberedLines(100), 10);
  Dot(1, 0);
  Update();
  EXPECT_EQ(RowText(0), "line 1");
  // One line below the last row: the rows move up by one and only the new row is built.
  Dot(11, 0);
  // rowsBuilt() is a running count, so the work of one update is the difference between two
  // readings.
  const std::uint64_t built = screen.rowsBuilt();
  UpdateResult r = Update();
  EXPECT_EQ(r.hint, kHintMovedDown);
  EXPECT_EQ(screen.rowsBuilt() - built, 1u);
  EXPECT_EQ(RowText(0), "line 2");
  EXPECT_EQ(RowText(9), "line 11");
  EXPECT_EQ(editor.view().dotRow, 9);
  // One line above the top: down by one.
  Dot(1, 0);
  EXPECT_EQ(Update().hint, kHintMovedUp);
  EXPECT_EQ(RowText(0), "line 1");
  EXPECT_EQ(RowText(1), "line 2");
  // Three lines below: the dot line goes to the middle.
  Dot(13, 0);
  EXPECT_EQ(Update().hint, kHintNone);
  EXPECT_EQ(editor.view().dotRow, 5);
  EXPECT_EQ(RowText(0), "line 8");
  EXPECT_EQ(screen.topNumber(), 8u);
}

TEST_F(ScreenTest, AnEditWithinTheDotLineRebuildsOneRow) {
  Open("A.TXT", NumberedLines(100), 10);
  Dot(5, 2);
  Update();
  // Drops the repaint flags left by the first build, so that RepaintCount() below sees the edit
  // alone.
  ClearRowFlags();
  const std::uint64_t built = screen.rowsBuilt();
  editor.Insert(1, 'x');
  UpdateResult r = Update();
  EXPECT_TRUE(r.paint);
  EXPECT_FALSE(r.full);
  EXPECT_EQ(screen.rowsBuilt() - built, 1u);
  EXPECT_EQ(RepaintCount(), 1);
  EXPECT_EQ(RowText(editor.view().dotRow), "lixne 5");
  // Nothing changed: nothing to paint.
  ClearRowFlags();
  EXPECT_FALSE(Update().paint);
}

TEST_F(ScreenTest, HorizontalOffsetFollowsTheDot) {
  Open("A.TXT", std::string(300, 'a') + "\n\tb\n", 3);
  // A window of 40 columns at 8 pixels each. With offset 0, column 39 is the last one where the
  // caret fits.
  ctx.clientWidth = 8 * 40;
  Dot(1, 39);
  Update();
  EXPECT_EQ(editor.view().horizontalOffset, 0);
  Dot(1, 40);
  Update();
  // The offset grows just enough to keep the caret in the last column: 40 - 39 = 1 here, and 250 -
  // 39 = 211 below.
  EXPECT_EQ(editor.view().horizontalOffset, 1);
  EXPECT_EQ(screen.CaretX(editor.view(), ctx), 39 * 8);
  Dot(1, 250);
  Update();
  EXPECT_EQ(editor.view().horizontalOffset, 211);
  // Back to the start of a line: the offset returns to 0.
  Dot(2, 2);
  Update();
  EXPECT_EQ(editor.view().horizontalOffset, 0);
  // The tab fills columns 0 to 3 and "b" is in column 4, so the caret after it is in column 5.
  EXPECT_EQ(editor.view().dotColumn, 5);
  EXPECT_EQ(screen.CaretX(editor.view(), ctx), 5 * 8);
  EXPECT_EQ(screen.CaretY(editor.view(), ctx), 16);
}

TEST_F(ScreenTest, SelectionExtentsAcrossLines) {
  Open("A.TXT", "0123456789\n0123456789\n0123456789\n0123456789\n0123456789\n", 10);
  Dot(1, 5);
  editor.view().mark.Set(editor.view().dot.line(), 5);
  Dot(4, 3);
  Update();
  // Extents are in pixels, 8 to a column: offset 5 gives 40 and offset 3 gives 24. A row whose
  // selection continues on the next line is marked to the window's right edge, not just to the end
  // of its text.
  const int right = ctx.clientWidth;
  EXPECT_EQ(std::make_pair(Row(0).selectionStart, Row(0).selectionEnd), std::make_pair(40, right));
  EXPECT_EQ(std::make_pair(Row(1).selectionStart, Row(1).selectionEnd), std::make_pair(0, right));
  EXPECT_EQ(std::make_pair(Row(2).selectionStart, Row(2).selectionEnd), std::make_pair(0, right));
  EXPECT_EQ(std::make_pair(Row(3).selectionStart, Row(3).selectionEnd), std::make_pair(0, 24));
  // An end of 0 means that the row has no selection.
  EXPECT_EQ(Row(4).selectionEnd, 0);
  // The same with the mark after the dot, and on one line.
  editor.view().mark.Set(editor.document().LineAt(2), 7);
  Update();
  EXPECT_EQ(std::make_pair(Row(1).selectionStart, Row(1).selectionEnd), std::make_pair(56, right));
  EXPECT_EQ(std::make_pair(Row(3).selectionStart, Row(3).selectionEnd), std::make_pair(0, 24));
  EXPECT_EQ(Row(0).selectionEnd, 0);
  editor.view().mark.Set(editor.document().LineAt(4), 8);
  Update();
  EXPECT_EQ(std::make_pair(Row(3).selectionStart, Row(3).selectionEnd), std::make_pair(24, 64));
  EXPECT_EQ(Row(1).selectionEnd, 0);
  editor.view().mark.Clear();
  // Cleared after the mark is removed but before the update, so the one flag counted below comes
  // from the selection going away.
  ClearRowFlags();
  Update();
  EXPECT_EQ(Row(3).selectionEnd, 0);
  EXPECT_EQ(RepaintCount(), 1) << "the row that lost its selection is repainted";
}

TEST_F(ScreenTest, MarkersAndBreakpointInk) {
  Open("A.C", "int a;\nint b;\nint c;\n", 5);
  TextLine* second = editor.document().LineAt(2);
  // The flags are set directly on the lines, before the first Update(), so no edit is involved in
  // showing them.
  second->flags |= kLineBreakpoint;
  editor.document().LineAt(3)->flags |= kLineExecution | kLineComparisonMark;
  Dot(1, 0);
  Update();
  EXPECT_EQ(ColourAt(1, 0), kBreakpointLineColour) << "outside a debug session";
  EXPECT_EQ(ColourAt(0, 0), ctx.style.keyword);
  // The second argument says whether a debug session is on. It decides between the two ways of
  // showing a breakpoint, coloured text or a mark in the margin, and only one of them is on at a
  // time.
  RowMarkers m = MarkersOf(second, false);
  EXPECT_TRUE(m.breakpointInk);
  EXPECT_FALSE(m.breakpointBitmap);
  ctx.debugging = true;
  Update();
  EXPECT_EQ(ColourAt(1, 0), ctx.style.keyword) << "during one the margin shows it instead";
  EXPECT_TRUE(MarkersOf(second, true).breakpointBitmap);
  RowMarkers third = MarkersOf(editor.document().LineAt(3), true);
  EXPECT_TRUE(third.executionLine);
  EXPECT_TRUE(third.comparisonMark);
  EXPECT_EQ(ctx.Margin(), kMarginWidth);
}

TEST_F(ScreenTest, WindowSizeAndViewChangesRebuildEveryRow) {
  Document& doc = Open("A.TXT", NumberedLines(50), 5);
  Dot(1, 0);
  Update();
  // The row count is changed directly in the view, with no redraw asked for. Update() has to
  // notice the new size by itself and fill the three added rows.
  editor.view().rows = 8;
  Update();
  EXPECT_EQ(RowText(7), "line 8");
  // A second view of the same document, scrolled elsewhere, then the first again.
  EditView& first = editor.view();
  // Both views are drawn by the same screen object, so after a switch the rows still hold the
  // other view's lines until Update() rebuilds them.
  EditView& second = editor.NewView(doc);
  second.rows = 8;
  editor.MakeViewCurrent(second);
  editor.SetDot(doc.LineAt(30), 0);
  Update();
  EXPECT_EQ(RowText(second.dotRow), "line 30");
  editor.MakeViewCurrent(first);
  Update();
  EXPECT_EQ(RowText(0), "line 1");
  // The dot after the last line: the place past the end is a row of its own.
  editor.SetDot(doc.header(), 0);
  Update();
  EXPECT_EQ(Row(editor.view().dotRow).line, nullptr);
  EXPECT_EQ(RowText(editor.view().dotRow - 1), "line 50");
}

TEST(ScrollBar, RangeAndThumbIn32Bits) {
  struct Case {
    std::uint32_t lines, dot;
    std::int32_t rows;
    ScrollBarState bar;
  } cases[] = {
      {5, 1, 10, {true, 0, 0, 0}},
      {100, 50, 10, {false, 1, 101, 50}},
      {32765, 7, 10, {false, 1, 32766, 7}},
      {40000, 1000, 10, {false, 1, 4001, 100}},
      {400000, 399999, 10, {false, 1, 40001, 39999}},
      {10000000, 9999999, 10, {false, 1, 1000001, 999999}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollBarFor(c.lines, c.dot, c.rows), c.bar) << c.lines;
  EXPECT_EQ(LineOfThumb(100, 40000), 1000u);
  EXPECT_EQ(LineOfThumb(39999, 400000), 399990u);
  // Positions outside the range are clamped to the first or last line, and a document without
  // lines gives 0.
  EXPECT_EQ(LineOfThumb(2000000, 10000000), 10000000u);
  EXPECT_EQ(LineOfThumb(-5, 100), 1u);
  EXPECT_EQ(LineOfThumb(5000, 100), 100u);
  EXPECT_EQ(LineOfThumb(1, 0), 0u);
}

TEST_F(ScreenTest, ScrollCommands) {
  Open("A.TXT", NumberedLines(40000), 10);
  Dot(1, 0);
  Update();
  EXPECT_FALSE(ScrollView(editor, kScrollLineUp, 0)) << "already at the top";
  EXPECT_TRUE(ScrollView(editor, kScrollLineDown, 0));
  EXPECT_EQ(Update().hint, kHintMovedDown);
  EXPECT_EQ(RowText(0), "line 2");
  EXPECT_EQ(editor.DotLineNumber(), 2u) << "the dot would have left the window";
  EXPECT_TRUE(ScrollView(editor, kScrollLineUp, 0));
  EXPECT_EQ(Update().hint, kHintMovedUp);
  EXPECT_EQ(RowText(0), "line 1");
  EXPECT_TRUE(ScrollView(editor, kScrollThumbTrack, 100));
  Update();
  EXPECT_EQ(editor.DotLineNumber(), 1000u);
  EXPECT_EQ(editor.view().dotRow, 5);
  EXPECT_TRUE(ScrollView(editor, kScrollPageDown, 1));  // a page of rows - 2 lines; the dot keeps its row
  Update();
  EXPECT_EQ(editor.DotLineNumber(), 1008u);
  EXPECT_EQ(editor.view().dotRow, 5);
  // Two pages of 8 lines: 1008 - 16 = 992.
  EXPECT_TRUE(ScrollView(editor, kScrollPageUp, 2));
  Update();
  EXPECT_EQ(editor.DotLineNumber(), 992u);
  EXPECT_TRUE(ScrollView(editor, kScrollBottom, 0));
  Update();
  EXPECT_EQ(editor.DotLineNumber(), 40000u);
  EXPECT_TRUE(ScrollView(editor, kScrollTop, 0));
  Update();
  EXPECT_EQ(editor.DotLineNumber(), 1u);
  EXPECT_EQ(RowText(0), "line 1");
}

TEST_F(ScreenTest, ShowsTheTextOfALongLineToItsEnd) {
  // 2000 columns with a marker word far past the first 500; the window is 80 columns wide.
  std::string line(2000, 'a');
  line.replace(1500, 6, "marker");
  line.replace(1994, 6, "theend");
  Open("W.TXT", "short\n" + line + "\n", 10);
  // Offset 1506 is just after "marker" and 2000 is the end of the line. With 80 columns showing,
  // the horizontal offsets become 1506 - 79 = 1427 and 2000 - 79 = 1921, both above 1400.
  for (std::uint32_t dot : {1506u, 2000u}) {
    Dot(2, dot);
    Update();
    const ScreenRow& row = Row(1);
    ASSERT_EQ(row.width, 2000u);
    const std::int32_t offset = editor.view().horizontalOffset;
    EXPECT_GT(offset, 1400) << dot;
    const std::vector<RowPiece> pieces = screen.PiecesOf(row, offset, ctx);
    ASSERT_FALSE(pieces.empty()) << dot;
    EXPECT_EQ(pieces.front().begin, static_cast<std::uint32_t>(offset)) << dot;
    // The pieces are cut at the left by the offset but not at the window's right edge: with the
    // dot at 1506 the window ends near column 1507, yet the last piece still reaches 2000.
    EXPECT_EQ(pieces.back().end, 2000u) << dot;
    const std::string shown = row.text.substr(static_cast<std::size_t>(offset));
    EXPECT_NE(shown.find(dot == 2000u ? "theend" : "marker"), std::string::npos) << dot;
    EXPECT_GT(screen.CaretX(editor.view(), ctx), 0);
    EXPECT_LE(screen.CaretX(editor.view(), ctx), ctx.clientWidth);
  }
}

TEST_F(ScreenTest, DocumentsOfEveryShapeStayUsable) {
  // Empty.
  Open("E.C", "", 10);
  Update();
  EXPECT_EQ(Row(0).line, nullptr);
  // With no lines there is nowhere to scroll, and the command reports that nothing moved.
  EXPECT_FALSE(ScrollView(editor, kScrollPageDown, 1));
  editor.Insert(1, 'x');
  Update();
  EXPECT_EQ(RowText(0), "x");
  // A line of a million characters, tabs among them, typed in (reading cuts long lines), with
  // the dot at its end.
  std::string big(1000000, 'a');
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = '\t';
  // Widths 0 and 99 are not ones the settings accept, so they go through SaneTabWidth() before
  // they are used.
  for (std::uint32_t tab : {0u, 1u, 4u, 99u}) {
    ctx.style.tabWidth = SaneTabWidth(tab);
    Open("L.C", "int x;\n", 10);
    Dot(1, 0);
    editor.InsertText(big + "\n");
    ASSERT_EQ(editor.document().LineAt(1)->length, 1000000u);
    Dot(1, 1000000);
    Update();
    // A row holds at most kRowColumns columns, so the width expected is the smaller of the
    // expanded line and that cap.
    EXPECT_EQ(Row(0).width, std::min(ColumnOfOffset(big, 1000000, ctx.style.tabWidth), kRowColumns));
    EXPECT_GT(editor.view().horizontalOffset, 0);
    EXPECT_GT(screen.CaretX(editor.view(), ctx), 0);
    EXPECT_LT(screen.CaretX(editor.view(), ctx), ctx.clientWidth);
    Dot(2, 3);
    Update();
    EXPECT_EQ(editor.view().horizontalOffset, 0);
    EXPECT_EQ(ColourAt(1, 0), ctx.style.keyword);
  }
  // More rows asked for than there are row records.
  Open("M.TXT", NumberedLines(200), 500);
  Dot(150, 0);
  Update();
  // The fixture's screen has 60 row records, which limits the 500 rows asked for. The dot line
  // must still land within those 60.
  EXPECT_EQ(screen.shownRows(), 60);
  EXPECT_EQ(RowText(editor.view().dotRow), "line 150");
}

}  // namespace
}  // namespace vexal::testing

namespace vexal::testing {
namespace {

// However the screen got where it is (one-line shifts, rebuilt dot rows, comment changes), its
// rows are those of a screen built from nothing for the same view.
TEST_F(ScreenTest, IncrementalUpdatesMatchAFullRebuild) {
  for (std::uint32_t seed0 = 1; seed0 <= 4; ++seed0) {
  Open("A.C", "int a; /* one\n two */\n" + NumberedLines(60) + "// end\n", 12);
  std::uint32_t seed = seed0;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of this kind of generator repeat after short periods, so they are shifted out
    // before the remainder is taken.
    return (seed >> 8) % n;
  };
  Dot(1, 0);
  Update();
  for (int step = 0; step < 1500; ++step) {
    Document& doc = editor.document();
    TextLine* dot = editor.view().dot.line();
    switch (next(7)) {
      // The characters include both halves of the comment delimiters and a tab, so single
      // insertions can open or close comments and move columns.
      case 0: editor.Insert(1, "ab/*\t x"[next(7)]); break;
      case 1: editor.Delete(1, false); break;
      case 2: if (!doc.IsHeader(dot) && !doc.IsHeader(dot->next)) editor.SetDot(dot->next, 0); break;
      // No check that the dot itself is on the header is needed: the line before the header is the
      // last line, so this step leads back into the text. In an empty document the header precedes
      // itself and the dot stays.
      case 3: if (!doc.IsHeader(dot->previous)) editor.SetDot(dot->previous, 0); break;
      case 4: ScrollView(editor, static_cast<int>(next(8)), 1 + next(4)); break;
      case 5: editor.SplitLine(); break;
      default: if (!doc.IsHeader(dot)) editor.SetDot(dot, next(dot->length + 1)); break;
    }
    Update();
    ViewScreen fresh(60);
    // Asks for a complete redraw of the view, so that the fresh screen does not depend on what the
    // last update left to do.
    editor.view().redraw |= kRedrawAll;
    // Update() writes these two back into the view that both screens share, so they are saved
    // first. The full rebuild must arrive at the same values.
    const std::int32_t offset = editor.view().horizontalOffset, row = editor.view().dotRow;
    fresh.Update(editor, ctx);
    ASSERT_EQ(editor.view().dotRow, row) << step;
    ASSERT_EQ(editor.view().horizontalOffset, offset) << step;
    ASSERT_EQ(fresh.topNumber(), screen.topNumber()) << step;
    for (int i = 0; i < screen.shownRows(); ++i) {
      const ScreenRow& a = screen.rows()[static_cast<std::size_t>(i)];
      const ScreenRow& b = fresh.rows()[static_cast<std::size_t>(i)];
      // Comparing the line pointers catches a row tied to the wrong line even where two lines have
      // equal text. Repaint flags and selection extents are not compared.
      ASSERT_EQ(a.line, b.line) << "step " << step << " row " << i;
      ASSERT_EQ(a.text, b.text) << "step " << step << " row " << i;
      ASSERT_EQ(a.number, b.number) << "step " << step << " row " << i;
      ASSERT_EQ(a.comments, b.comments) << "step " << step << " row " << i;
    }
  }
  }
}

}  // namespace
}  // namespace vexal::testing
