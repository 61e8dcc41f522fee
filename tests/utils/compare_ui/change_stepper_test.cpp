// Stepping through changes and the captions and highlights of each side.
#include <gtest/gtest.h>

#include "utils/compare_ui/change_stepper.h"
#include "utils/compare_ui/comparison_text.h"

namespace vexal::compare {
namespace {

// Checks how one change is described for each side, how titles are cased, how stepping stops at
// both ends, and how texts get uniform line ends. The first test runs a table of rows through
// DescribeSide, while the others call the functions directly or walk a ChangeStepper. A change
// gives zero-based starts for left and right and then the two line counts, but the expected lines
// count from 1.
struct SideCase {
  const char* what;
  DiffChange change;
  Side side;
  int firstLine, count, scrollLine;
  const char* caption;
};

TEST(ChangeSides, CaptionsHighlightsAndScrollLines) {
  const SideCase cases[] = {
      {"replaced lines, left", {4, 6, 2, 3}, Side::Left, 5, 2, 5, "Erase 2 lines beginning with line 5"},
      {"replaced lines, right", {4, 6, 2, 3}, Side::Right, 7, 3, 7, "Add 3 lines beginning with line 7"},
      {"lines added after line 3, left", {3, 3, 0, 2}, Side::Left, 0, 0, 3, "No text"},
      {"lines added after line 3, right", {3, 3, 0, 2}, Side::Right, 4, 2, 4, "Add 2 lines beginning with line 4"},
      {"first line removed, right", {0, 0, 1, 0}, Side::Right, 0, 0, 1, "No text"},
      {"first line removed, left", {0, 0, 1, 0}, Side::Left, 1, 1, 1, "Erase 1 lines beginning with line 1"},
  };
  for (const SideCase& c : cases) {
    SideView v = DescribeSide(c.change, c.side);
    EXPECT_EQ(v.firstLine, c.firstLine) << c.what;
    EXPECT_EQ(v.count, c.count) << c.what;
    EXPECT_EQ(v.scrollLine, c.scrollLine) << c.what;
    EXPECT_EQ(v.caption, c.caption) << c.what;
  }
}

TEST(ChangeSides, TitlesShowLowerCaseNames) {
  EXPECT_EQ(ComparisonTitle("C:\\SRC\\OLD.C", "new.C"), "c:\\src\\old.c vs new.c");
  EXPECT_EQ(MergeTitle("A.C", "B.c"), "Merge of a.c and b.c");
}

TEST(ChangeStepper, ButtonsDoNothingAtTheEnds) {
  ChangeStepper s({{0, 0, 1, 1}, {5, 5, 1, 0}, {9, 8, 0, 2}});
  EXPECT_EQ(s.index(), 0u);
  EXPECT_FALSE(s.Previous());
  EXPECT_EQ(s.index(), 0u);
  EXPECT_TRUE(s.Next());
  EXPECT_TRUE(s.Next());
  EXPECT_EQ(s.current().first1, 9);
  EXPECT_FALSE(s.Next());
  EXPECT_EQ(s.index(), 2u);
  EXPECT_TRUE(s.Previous());
  EXPECT_EQ(s.index(), 1u);

  ChangeStepper one({{2, 2, 1, 1}});
  EXPECT_FALSE(one.Next());
  EXPECT_FALSE(one.Previous());
  EXPECT_EQ(one.index(), 0u);
}

TEST(ComparisonText, FileAndWindowTextsCompareAlike) {
  const std::string window = JoinLines({"int a;", "", "x\r"});
  EXPECT_EQ(window, "int a;\n\nx\r\n");
  EXPECT_EQ(WithLfEnds("int a;\r\n\r\nx\r\r\n"), window);  // a CR inside the text stays
  // The last CR has no LF after it, so it counts as text and the missing line end is added behind
  // it.
  EXPECT_EQ(WithLfEnds("int a;\n\nx\r"), "int a;\n\nx\r\n");
  EXPECT_EQ(WithLfEnds(""), "");
  EXPECT_EQ(WithLfEnds("last"), "last\n");
}

}  // namespace
}  // namespace vexal::compare
