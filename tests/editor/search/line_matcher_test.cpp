// One line at a time: literal, case, whole words (line ends, "_"), similar words at distance
// 0 to 2, regular expressions with anchors and empty matches, both directions.
#include <gtest/gtest.h>

#include <string>

#include "editor/search/find_flags.h"
#include "editor/search/line_matcher.h"

namespace vexal::search {
namespace {

struct LineCase {
  const char* text;
  std::uint16_t flags;
  const char* line;
  std::uint32_t from;  // forwards: start; backwards: limit
  bool backwards;
  int offset;  // -1: none
  int length;
};

class LineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineCases, FindsTheExpectedMatch) {
  const LineCase& c = GetParam();
  regex::Regex re;
  if (c.flags & kFindRegex) ASSERT_TRUE(re.Compile(c.text, c.flags & kFindIgnoreCase)) << re.Error();
  LineMatcher m(c.text, c.flags, &re);
  auto hit = c.backwards ? m.Backward(c.line, c.from) : m.Forward(c.line, c.from);
  if (c.offset < 0) {
    EXPECT_FALSE(hit) << c.text << " in " << c.line << " at " << (hit ? hit->offset : 0);
    return;
  }
  ASSERT_TRUE(hit) << c.text << " in " << c.line;
  EXPECT_EQ(static_cast<int>(hit->offset), c.offset) << c.text << " in " << c.line;
  EXPECT_EQ(static_cast<int>(hit->length), c.length) << c.text << " in " << c.line;
}

constexpr std::uint16_t F = kFindForwards;
constexpr std::uint16_t I = kFindIgnoreCase;
constexpr std::uint16_t W = kFindWholeWords;
constexpr std::uint16_t S = kFindSimilar;
constexpr std::uint16_t R = kFindRegex;

INSTANTIATE_TEST_SUITE_P(
    Modes, LineCases,
    ::testing::Values(
        // Literal, from a place, in both directions.
        LineCase{"count", F, "a count b count", 0, false, 2, 5}, LineCase{"count", F, "a count b count", 3, false, 10, 5},
        LineCase{"count", F, "a count b count", 15, true, 10, 5}, LineCase{"count", F, "a count b count", 14, true, 2, 5},
        LineCase{"count", F, "a count b count", 6, true, -1, 0}, LineCase{"Count", F, "count", 0, false, -1, 0},
        // Ignoring case: upper, lower and mixed; only a to z fold.
        LineCase{"count", I, "COUNT", 0, false, 0, 5}, LineCase{"CoUnT", I, "x count", 0, false, 2, 5},
        LineCase{"count", I, "x CoUnt", 7, true, 2, 5}, LineCase{"\xe9", I, "\xc9", 0, false, -1, 0},
        // Whole words: not inside counter or next to "_", fine at line ends and beside punctuation.
        LineCase{"count", W, "counter count", 0, false, 8, 5}, LineCase{"count", W, "count_x", 0, false, -1, 0},
        LineCase{"count", W, "x_count", 0, false, -1, 0}, LineCase{"count", W, "count", 0, false, 0, 5},
        LineCase{"count", W, "(count);", 0, false, 1, 5}, LineCase{"count", W | I, "COUNTS Count", 12, true, 7, 5},
        // Similar words, limit (L + 2) / 4 + 1: distance 0 is not reported, 1 and 2 are.
        LineCase{"count", S, "count", 0, false, -1, 0}, LineCase{"count", S, "a cuont b", 0, false, 2, 5},
        LineCase{"count", S, "a counts", 0, false, 2, 6}, LineCase{"count", S, "x coun", 0, false, 2, 4},
        LineCase{"count", S, "countess", 0, false, -1, 0}, LineCase{"count", S, "c", 0, false, -1, 0},
        LineCase{"count", S, "acount  count bcount", 20, true, 14, 6},
        LineCase{"count", S | I, "COUNT cOUNTs", 0, false, 6, 6},
        // Regular expressions: "^" only at the line's start, "$" at its end, empty matches.
        LineCase{"^ *#", R, "  #if X", 0, false, 0, 3}, LineCase{"^a", R, "aaa", 1, false, -1, 0},
        LineCase{"a$", R, "aba", 0, false, 2, 1}, LineCase{"x*", R, "ab", 1, false, 1, 0},
        LineCase{"x*", R, "", 0, false, -1, 0}, LineCase{"[0-z]+", R | I, "--Ab9--", 0, false, 2, 3},
        LineCase{"int", R | W, "print int", 0, false, 6, 3}, LineCase{"i[a-z]+", R, "if in it", 8, true, 6, 2},
        LineCase{"[A-z]", R | I, "_", 0, false, 0, 1}));

TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions) {
  EXPECT_EQ(EditDistance("count", "count", false), 0);
  EXPECT_EQ(EditDistance("count", "cuont", false), 2);
  EXPECT_EQ(EditDistance("count", "counts", false), 1);
  EXPECT_EQ(EditDistance("", "abc", false), 3);
  EXPECT_EQ(EditDistance("ABC", "abd", true), 1);
  // Both texts are cut to 512 characters.
  EXPECT_EQ(EditDistance(std::string(600, 'a'), std::string(512, 'a') + "bbb", false), 0);
  EXPECT_EQ(SimilarityLimit(5), 2);
  EXPECT_EQ(SimilarityLimit(1), 1);
}

TEST(LineMatcher, FindsAMatchAtTheEndOfAVeryLongLine) {
  std::string line(100000, 'x');
  line += "needle";
  LineMatcher m("needle", kFindForwards);
  auto hit = m.Forward(line, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->offset, 100000u);
  regex::Regex re;
  ASSERT_TRUE(re.Compile("ne+dle$"));
  LineMatcher p("ne+dle$", kFindRegex, &re);
  hit = p.Forward(line, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->offset, 100000u);
  hit = p.Backward(line, static_cast<std::uint32_t>(line.size()));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->offset, 100000u);
}

}  // namespace
}  // namespace vexal::search
