// The open-files bar's grid: alphabetical reading order with the remainder in the top row, the
// band, the outer size.
#include <gtest/gtest.h>

#include "shell/filesbar/files_bar_layout.h"

namespace vexal::filesbar {
namespace {

// Builds entries of one common size, so the expected coordinates follow from simple sums. A button
// is 2 pixels larger than its text each way: 40 by 14 becomes 42 by 16. LayOutBar returns places
// that refer back to the names by index, which is how ReadingOrder turns positions into names
// again.
std::vector<NameSize> Names(std::initializer_list<const char*> names, int width = 40, int height = 14) {
  std::vector<NameSize> out;
  for (const char* n : names) out.push_back({n, width, height});
  return out;
}

std::vector<std::string> ReadingOrder(const BarLayout& layout, const std::vector<NameSize>& names) {
  // Sorts a copy by row and then by column, so the check rests on where the buttons are and not on
  // their order in the layout.
  std::vector<ButtonPlace> places = layout.buttons;
  std::sort(places.begin(), places.end(), [](const ButtonPlace& a, const ButtonPlace& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<std::string> out;
  for (const ButtonPlace& p : places) out.push_back(names[p.entry].name);
  return out;
}

TEST(FilesBarLayout, FiveDocumentsTwoWideGiveThreeRowsWithTheFirstAloneOnTop) {
  const auto names = Names({"util.c", "main.c", "untitled", "io.c", "a.h"});
  // The width of 80 is a little less than two buttons of 42 and still gives two columns. Five
  // names then need three rows, and 5 - 2 * 2 = 1 is left for the top one.
  const BarLayout layout = LayOutBar(names, 2 * 42 - 4, {});
  EXPECT_EQ(layout.columns, 2);
  EXPECT_EQ(layout.rows, 3);
  EXPECT_EQ(ReadingOrder(layout, names), (std::vector<std::string>{"a.h", "io.c", "main.c", "untitled", "util.c"}));
  int topRow = 0;
  for (const ButtonPlace& p : layout.buttons) topRow += p.y == layout.buttons.front().y;
  EXPECT_EQ(topRow, 1);
  EXPECT_EQ(layout.buttons[1].y - layout.buttons[0].y, 15) << "rows overlap by one pixel";
}

TEST(FilesBarLayout, BandGoesWhereTheGridIsNarrow) {
  const auto names = Names({"a.c", "b.c", "c.c"});
  // A width of 0 still gives one column, never none.
  const BarLayout column = LayOutBar(names, 0, {4, 4, 0});  // one column: taller than wide
  EXPECT_EQ(column.columns, 1);
  EXPECT_TRUE(column.bandAtTop);
  EXPECT_EQ(column.buttons[0].x, 2);
  EXPECT_EQ(column.buttons[0].y, kBand);
  EXPECT_EQ(column.outerWidth, 42 - 1 + 4 + 8);
  // Each row advances by 15, the height of 16 less the shared pixel, so three rows take 45 before
  // the band and the 8 are added.
  EXPECT_EQ(column.outerHeight, 3 * 16 - 3 + kBand + 8);
  const BarLayout row = LayOutBar(names, 1000, {4, 4, 0});  // one row: band at the left
  EXPECT_EQ(row.rows, 1);
  EXPECT_FALSE(row.bandAtTop);
  EXPECT_EQ(row.buttons[0].x, 15 + 8);
  EXPECT_EQ(row.buttons[1].x - row.buttons[0].x, 41) << "neighbours overlap by one pixel";
  // The band now adds to the width instead of the height: three steps of 41 make 123, then 12, the
  // band and 8 follow.
  EXPECT_EQ(row.outerWidth, 3 * 42 - 3 + 12 + kBand + 8);
  EXPECT_EQ(row.outerHeight, 16 - 1 + 8);
}

TEST(FilesBarLayout, NamesAreFileNamesLowerCased) {
  EXPECT_EQ(BarName("C:\\WORK\\MAIN.C"), "main.c");
  EXPECT_EQ(BarName("untitled"), "untitled");
}

}  // namespace
}  // namespace vexal::filesbar
