// The brace analysis: pairs, levels, nesting, and braces that do not count.
#include <gtest/gtest.h>

#include "editor/view/brace_levels.h"
#include "view_fixture.h"

namespace vexal::testing {
namespace {

// Runs AnalyseBraces() over small C texts and checks the pairs by line number, then the digits
// that LevelDigits() gives for the rows on screen. Update() has to run before the first digits are
// read, since they are placed by screen row. Pairs refer to each other by index into the returned
// vector, with -1 for no parent.
class BraceTest : public ViewFixture {};

TEST_F(BraceTest, PairsAndLevels) {
  Document& doc = Open("A.C",
                       "int f() {\n"      // 1
                       "  if (a) {\n"     // 2
                       "    s = \"{\";\n"  // 3
                       "  } /* } */\n"    // 4
                       "  c = '}';\n"     // 5
                       "}\n"              // 6
                       "// {\n"           // 7
                       "{ }\n"            // 8
                       "}\n");            // 9: unmatched
  // Pairs come in the order of their opening braces. Those in the string, the character literal
  // and the comments do not count.
  std::vector<BracePair> pairs = AnalyseBraces(doc);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(std::make_tuple(pairs[0].first, pairs[0].last, pairs[0].level), std::make_tuple(1u, 6u, 0u));
  EXPECT_EQ(std::make_tuple(pairs[1].first, pairs[1].last, pairs[1].level), std::make_tuple(2u, 4u, 1u));
  EXPECT_EQ(std::make_tuple(pairs[2].first, pairs[2].last, pairs[2].level), std::make_tuple(8u, 8u, 0u));
  EXPECT_EQ(pairs[1].parent, 0);
  EXPECT_EQ(pairs[0].children, std::vector<std::uint32_t>{1});
  EXPECT_EQ(InnermostPair(pairs, 3), std::optional<std::size_t>(1));
  EXPECT_EQ(InnermostPair(pairs, 5), std::optional<std::size_t>(0));
  EXPECT_EQ(InnermostPair(pairs, 7), std::nullopt);

  Dot(1, 0);
  Update();
  std::vector<LevelDigit> digits = screen.LevelDigits(doc);
  ASSERT_EQ(digits.size(), 6u);
  EXPECT_EQ(digits[0].row, 0);
  EXPECT_EQ(digits[0].digit, '0');
  EXPECT_TRUE(digits[0].opening);
  EXPECT_EQ(digits[1].row, 5);
  EXPECT_FALSE(digits[1].opening);
  EXPECT_EQ(digits[2].digit, '1');
}

TEST_F(BraceTest, UnclosedPairsAreDroppedAndTheAnalysisFollowsEdits) {
  Document& doc = Open("A.C", "{\n{\n}\n");
  std::vector<BracePair> pairs = AnalyseBraces(doc);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(std::make_tuple(pairs[0].first, pairs[0].last, pairs[0].level, pairs[0].parent),
            std::make_tuple(2u, 3u, 0u, -1));
  Dot(1, 0);
  Update();
  EXPECT_EQ(screen.LevelDigits(doc).size(), 2u);
  Dot(3, 1);
  editor.InsertText("\n}");
  EXPECT_EQ(screen.LevelDigits(doc).size(), 4u);
}

}  // namespace
}  // namespace vexal::testing
