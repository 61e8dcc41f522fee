// Rows as displayed: tab expansion, the column limit, and tab widths from the registry.
#include <gtest/gtest.h>

#include "editor/view/display_row.h"
#include "editor/view/view_style.h"
#include "platform/settings_store.h"

namespace vexal {
namespace {

TEST(RowText, TabsExpandToTheNextStop) {
  struct Case {
    const char* line;
    std::uint32_t tab;
    const char* shown;
  } cases[] = {
      {"a\tb", 4, "a   b"}, {"\tx", 8, "        x"}, {"ab\t\tc", 2, "ab    c"}, {"a\tb", 1, "a b"}, {"", 4, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(BuildRowText(c.line, c.tab, out), std::string(c.shown).size()) << c.line;
    EXPECT_EQ(out, c.shown) << c.line;
  }
  // With a tab width of 4, "b" of "a\tb" is in column 4 and the caret after it in column 5.
  EXPECT_EQ(ColumnOfOffset("a\tb", 2, 4), 4u);
  EXPECT_EQ(ColumnOfOffset("a\tb", 3, 4), 5u);
}

TEST(RowText, HoldsLongLinesWholeAndOnlyAPathologicalOneIsCut) {
  for (std::uint32_t tab : {1u, 4u, 32u}) {
    std::string out;
    EXPECT_EQ(BuildRowText(std::string(1200, 'x'), tab, out), 1200u);
    const std::string tail = std::string(497, 'x') + "\tyz";
    EXPECT_EQ(BuildRowText(tail, tab, out), ColumnOfOffset(tail, static_cast<std::uint32_t>(tail.size()), tab));
    EXPECT_EQ(out.substr(out.size() - 2), "yz");
  }
  // A million tabs at the widest tab width would be 32 million blanks: the row stops at its cap.
  std::string out;
  EXPECT_EQ(BuildRowText(std::string(1000000, '\t'), 32, out), kRowColumns);
  EXPECT_EQ(out.size(), kRowColumns);
  // Columns of offsets far into a long line stop at the limit asked for.
  const std::string tabs(1000000, '\t');
  EXPECT_EQ(ColumnOfOffset(tabs, 1000000, 8, 498), 498u);
  EXPECT_EQ(ColumnOfOffset(tabs, 10, 8), 80u);
}

TEST(ViewStyleTest, ColoursAndTabWidthComeFromTheSettings) {
  MemorySettingsStore store;
  const std::string key = "Software\\ocm\\Vexal";
  store.Set(key, "KeywordColor", "16711680");
  store.Set(key, "CommentColor", "65280");
  store.Set(key, "TextColor", "garbage");
  ViewStyle style = ReadViewStyle(store);
  EXPECT_EQ(style.keyword, 0xFF0000u);
  EXPECT_EQ(style.comment, 0x00FF00u);
  EXPECT_EQ(style.text, 0u);
  EXPECT_EQ(style.background, 0xFFFFFFu);

  struct Case {
    const char* stored;
    std::uint32_t width;
  } cases[] = {{"0", 4}, {"99", 4}, {"-3", 4}, {"8", 8}, {"1", 1}, {"32", 32}, {"", 4}, {"99999999999", 4}};
  for (const Case& c : cases) {
    store.Set(key, "Tabsize", c.stored);
    EXPECT_EQ(ReadViewStyle(store).tabWidth, c.width) << c.stored;
  }
}

}  // namespace
}  // namespace vexal
