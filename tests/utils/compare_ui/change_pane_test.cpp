// The panes of the "Diff" dialog: context lines, numbers, the 200-line cut.
#include <gtest/gtest.h>

#include "utils/compare_ui/change_pane.h"

namespace vexal::compare {
namespace {

std::string Numbered(int from, int to) {  // "line N\n" for N in [from, to]
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST(ChangePane, ChangeWithContextLinesAndNoLineEnds) {
  const std::string a = "one\r\ntwo\r\nthree\r\nfour\r\n", b = "one\nTWO\nthree\nfour\n";
  Lines la = SplitLines(a), lb = SplitLines(b);
  bool cut = true;
  // The fields are the first line in each text, counted from 0, then how many lines are removed
  // and added.
  const DiffChange whole{0, 0, 4, 4};
  EXPECT_EQ(ChangePane(la, whole, Side::Left, cut), "[   1]  one\r\n[   2]  two\r\n[   3]  three\r\n[   4]  four\r\n");
  EXPECT_FALSE(cut);
  const DiffChange second{1, 1, 1, 1};
  EXPECT_EQ(ChangePane(lb, second, Side::Right, cut), "[   1]  one\r\n[   2]  TWO\r\n[   3]  three\r\n");
  // The left side has no lines in this change, so its pane is empty, without context.
  const DiffChange added{4, 4, 0, 2};
  EXPECT_EQ(ChangePane(la, added, Side::Left, cut), "");
}

TEST(ChangePane, LongChangeShowsTwoHundredLinesWithoutTheLineAfter) {
  const std::string text = Numbered(1, 600);
  Lines lines = SplitLines(text);
  bool cut = false;
  const std::string pane = ChangePane(lines, DiffChange{10, 10, 500, 0}, Side::Left, cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(pane.substr(0, 17), "[  10]  line 10\r\n");
  size_t rows = 0;
  for (char c : pane) rows += c == '\n';
  EXPECT_EQ(rows, 201u);  // the line before and 200 of the change
  EXPECT_NE(pane.find("[ 210]  line 210\r\n"), std::string::npos);
  EXPECT_EQ(pane.find("[ 211]"), std::string::npos);
}

TEST(ChangePane, WideNumbersFromLine9501) {
  const std::string text = Numbered(1, 9600);
  Lines lines = SplitLines(text);
  bool cut = false;
  EXPECT_EQ(ChangePane(lines, DiffChange{0, 9501, 0, 1}, Side::Right, cut),
            "[  9501]  line 9501\r\n[  9502]  line 9502\r\n[  9503]  line 9503\r\n");
  EXPECT_EQ(ChangePane(lines, DiffChange{9499, 0, 1, 0}, Side::Left, cut),
            "[9499]  line 9499\r\n[9500]  line 9500\r\n[9501]  line 9501\r\n");
}

TEST(ChangePane, CounterCountsFromOne) {
  // The index counts from 0 and the total is a plain count, so the last of 3 is index 2.
  EXPECT_EQ(ChangeCounter(0, 3), "Diff. 1 de 3");
  EXPECT_EQ(ChangeCounter(2, 3), "Diff. 3 de 3");
}

}  // namespace
}  // namespace vexal::compare
