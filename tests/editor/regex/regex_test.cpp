// The regular-expression engine: syntax, leftmost-greedy matching, compile errors and
// patterns that would make a backtracking matcher run for ever.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "editor/regex/regex.h"

using vexal::regex::MatchResult;
using vexal::regex::Regex;

namespace {

// Checks the regular-expression engine through Compile, Match, Search and HasMatch. Tables of
// patterns give the expected offset and length or the exact error text, and single tests cover
// groups, case folding, the required literal and hard patterns. A pattern has to compile before it
// can match: after a failed Compile, Match returns -1. HasMatch is compared with the other two
// throughout, since it must give the same answer without reporting a place.
struct MatchCase {
  const char* pattern;
  const char* text;
  int offset;  // -1: no match
  int length;
};

class RegexMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegexMatch, FindsLeftmostMatch) {
  const MatchCase& c = GetParam();
  Regex re;
  ASSERT_TRUE(re.Compile(c.pattern)) << re.Error();
  // No case expects -7, so a successful Match that forgets to set the length fails the test.
  int length = -7;
  int offset = re.Match(c.text, length);
  EXPECT_EQ(offset, c.offset) << c.pattern << " on " << c.text;
  // Without a match the length has no meaning, so the table's 0 is not compared.
  if (c.offset >= 0) {
    EXPECT_EQ(length, c.length) << c.pattern << " on " << c.text;
  }
  EXPECT_EQ(re.HasMatch(c.text), c.offset >= 0) << c.pattern << " on " << c.text;
}

// The leftmost match wins even over a longer one further on: "ab?c" on "ac abc" gives 0 and 2. In
// "x(a|ab)(c|bcd)" on "xabcd" the first group takes "a" and the second "bcd", 5 characters in all,
// where "ab" and "c" would give 4. The PROC pattern counts "main", a space, "PROC" and a space: 4
// + 1 + 4 + 1 = 10.
INSTANTIATE_TEST_SUITE_P(
    Syntax, RegexMatch,
    ::testing::Values(
        MatchCase{"abc", "xxabcxx", 2, 3}, MatchCase{"abc", "ab", -1, 0},
        MatchCase{"a.c", "abc", 0, 3}, MatchCase{"a.c", "ac", -1, 0},
        MatchCase{"^ab", "abab", 0, 2}, MatchCase{"^b", "ab", -1, 0},
        MatchCase{"b$", "abab", 3, 1}, MatchCase{"a$", "ab", -1, 0},
        MatchCase{"[bc]+", "abcbd", 1, 3}, MatchCase{"[a-c]*d", "xabcd", 1, 4},
        MatchCase{"[^a-c]", "abcd", 3, 1}, MatchCase{"[]x]", "a]", 1, 1},
        MatchCase{"[-x]", "a-", 1, 1}, MatchCase{"[a-]", "b-", 1, 1},
        MatchCase{"[^]]", "]]a", 2, 1}, MatchCase{"[\\]", "a\\", 1, 1},
        MatchCase{"(ab)+", "xababab", 1, 6}, MatchCase{"a|bc|d", "xbc", 1, 2},
        MatchCase{"x(a|ab)(c|bcd)", "xabcd", 0, 5}, MatchCase{"a*", "aaab", 0, 3},
        MatchCase{"ab?c", "ac abc", 0, 2}, MatchCase{"a+", "baaa", 1, 3},
        MatchCase{"\\*\\.", "a*.b", 1, 2}, MatchCase{"\\$", "1$", 1, 1},
        MatchCase{"a|", "b", 0, 0},
        MatchCase{"b|", "", -1, 0},  // an empty match at the end counts as none
        MatchCase{"x*", "", -1, 0}, MatchCase{"x*", "ab", 0, 0},
        MatchCase{"^ *#", "int a;\n", -1, 0}, MatchCase{"^ *#", "  #if X", 0, 3},
        MatchCase{"()a", "ba", 1, 1}, MatchCase{"{}", "a{}", 1, 2},
        MatchCase{"^[A-Za-z_][_A-Za-z0-9]+[ \t]+PROC[ \t]", "main PROC near", 0, 10},
        MatchCase{"^[A-Za-z_][_A-Za-z0-9]+[ \t]+PROC[ \t]", " main PROC near", -1, 0}));

struct ErrorCase {
  const char* pattern;
  const char* message;
};

class RegexError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RegexError, ReportsExactText) {
  Regex re;
  EXPECT_FALSE(re.Compile(GetParam().pattern));
  EXPECT_EQ(re.Error(), GetParam().message) << GetParam().pattern;
  EXPECT_FALSE(re.Compiled());
  // Left unset on purpose of the check below, which looks at the returned offset alone.
  int length;
  EXPECT_EQ(re.Match("anything", length), -1);
}

// Nine groups are the limit, so the deeply nested pattern is refused. A repeat is refused when its
// operand could match nothing, as in "(a*)*", and when it directly follows another repeat, as in
// "a**".
INSTANTIATE_TEST_SUITE_P(
    Errors, RegexError,
    ::testing::Values(
        ErrorCase{"*a", "?*+ followed by nothing"}, ErrorCase{"a|+", "?*+ followed by nothing"},
        ErrorCase{"(?)", "?*+ followed by nothing"},
        ErrorCase{"((((((((((a))))))))))", "Too many () in reg exp"},
        ErrorCase{"(a", "Mismatched ()"}, ErrorCase{"a)", "Mismatched ()"},
        ErrorCase{"(a*)*", "Operand of +? could be empty"},
        ErrorCase{"^*", "Operand of +? could be empty"},
        ErrorCase{"(a|)+", "Operand of +? could be empty"},
        ErrorCase{"[z-a]", "Invalid [] range"}, ErrorCase{"ab\\", "Trailing backslash"},
        ErrorCase{"a**", "Bad regular expression"}, ErrorCase{"a+?", "Bad regular expression"},
        ErrorCase{"[abc", "Bad regular expression"}));

TEST(Regex, NineGroupsAreAllowedAndReported) {
  Regex re;
  ASSERT_TRUE(re.Compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)"));
  MatchResult r;
  ASSERT_TRUE(re.Search("xabcdefghi", r));
  // Index 0 is the whole match and index k is group k. The leading x shifts everything by one, so
  // group 9, the "i", starts at 9 and ends at 10, one past its last character.
  EXPECT_EQ(r.start[0], 1);
  EXPECT_EQ(r.start[9], 9);
  EXPECT_EQ(r.end[9], 10);
}

TEST(Regex, GroupsReportTheGreedyChoice) {
  Regex re;
  ASSERT_TRUE(re.Compile("(a*)(a*)b"));
  MatchResult r;
  ASSERT_TRUE(re.Search("aaab", r));
  // The first group takes all three a's and the second is left empty, though other splits would
  // match as well.
  EXPECT_EQ(r.end[1] - r.start[1], 3);
  EXPECT_EQ(r.end[2] - r.start[2], 0);
}

TEST(Regex, SearchFromOffsetKeepsCaretAtTextStart) {
  Regex re;
  ASSERT_TRUE(re.Compile("^a"));
  MatchResult r;
  // Starting at 1 does not make offset 1 a line start, so "^a" fails although an "a" stands there.
  // Offsets in the result still count from the start of the text, not from the place where the
  // search began.
  EXPECT_FALSE(re.Search("aa", r, 1));
  ASSERT_TRUE(re.Compile("a"));
  ASSERT_TRUE(re.Search("aa", r, 1));
  EXPECT_EQ(r.start[0], 1);
}

TEST(Regex, FailedCompileDropsThePreviousProgram) {
  Regex re;
  ASSERT_TRUE(re.Compile("a"));
  EXPECT_FALSE(re.Compile("("));
  int length;
  // Were the old program for "a" still in place, this would return 0.
  EXPECT_EQ(re.Match("a", length), -1);
  EXPECT_TRUE(re.Compile("b"));
  EXPECT_EQ(re.Error(), "");
  EXPECT_EQ(re.Source(), "b");
}

TEST(Regex, PathologicalPatternsFinishOnLongLines) {
  // Each of these takes exponential time in a backtracking matcher.
  const std::string line(100000, 'a');
  // The line holds nothing but a's and each pattern needs a "b" or an "x", so a matcher that
  // backtracks would try all the ways to split the line before giving up.
  for (const char* p : {"(a|a)+b", "(a+)+b", "(.+)+x", "(a|aa)+$b", "a?a?a?a?a?a?a?a?a?aaaaaaaaab"}) {
    Regex re;
    ASSERT_TRUE(re.Compile(p)) << p;
    int length;
    EXPECT_EQ(re.Match(line, length), -1) << p;
  }
  Regex re;
  ASSERT_TRUE(re.Compile("(a+)+$"));
  int length;
  EXPECT_EQ(re.Match(line, length), 0);
  EXPECT_EQ(length, 100000);
}

TEST(Regex, NulBytesAreOrdinaryCharacters) {
  Regex re;
  ASSERT_TRUE(re.Compile("b.c"));
  // The length is given because a string built from the bare literal would end at the first NUL.
  // The bytes are a, NUL, b, NUL, c, so "b.c" starts at 2 and the dot takes a NUL.
  std::string text("a\0b\0c", 5);
  int length;
  EXPECT_EQ(re.Match(text, length), 2);
  EXPECT_EQ(length, 3);
}

}  // namespace

namespace {

TEST(RegexIgnoringCase, LettersMatchInEitherCaseAndRangesKeepTheirMeaning) {
  Regex re;
  ASSERT_TRUE(re.Compile("int [a-c]+_x", true));
  int length = 0;
  EXPECT_EQ(re.Match("  INT Cab_X", length), 2);
  // "INT", a space, "Cab" and "_X" make 3 + 1 + 3 + 2 = 9.
  EXPECT_EQ(length, 9);
  // [A-z] holds "_" and "^" as well as the letters; [^a] excludes both cases.
  ASSERT_TRUE(re.Compile("[A-z][^a]", true));
  EXPECT_EQ(re.Match("_b", length), 0);
  EXPECT_EQ(re.Match("aA", length), -1);
  // Case folding belongs to one Compile and is not carried over: without the second argument the
  // pattern is case-sensitive again.
  ASSERT_TRUE(re.Compile("abc"));
  EXPECT_EQ(re.Match("ABC", length), -1);
  EXPECT_FALSE(re.IgnoresCase());
}

TEST(RegexLiteral, IsTheLongestRunEveryMatchPasses) {
  Regex re;
  ASSERT_TRUE(re.Compile("static [a-z]+ (init|done)_table\\("));
  // "static " and "_table(" are both 7 characters long, and the earlier one wins the tie. With "st
  // " in front, the longer "_table(" is taken.
  EXPECT_EQ(re.RequiredLiteral(), "static ");
  ASSERT_TRUE(re.Compile("st [a-z]+ (init|done)_table\\("));
  EXPECT_EQ(re.RequiredLiteral(), "_table(");
  ASSERT_TRUE(re.Compile("(abc)+x*defg"));
  EXPECT_EQ(re.RequiredLiteral(), "defg");
  ASSERT_TRUE(re.Compile("ab|cd"));
  // Neither branch is passed by all matches, so there is no literal; in "a?bc" below, the optional
  // "a" is left out for the same reason.
  EXPECT_EQ(re.RequiredLiteral(), "");
  ASSERT_TRUE(re.Compile("a?bc"));
  EXPECT_EQ(re.RequiredLiteral(), "bc");
  // The literal only turns texts down; matches are the same.
  ASSERT_TRUE(re.Compile("x(yz)+", true));
  int length = 0;
  EXPECT_EQ(re.Match("--XYZyz", length), 2);
  EXPECT_EQ(length, 5);
}

// HasMatch answers from its automaton; it must agree with Search on every text, whatever the
// pattern: random patterns over a small alphabet against random texts.
TEST(RegexHasMatch, AgreesWithSearchOnRandomPatterns) {
  // A fixed seed gives the same patterns and texts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  const char* atoms[] = {"a", "b", ".", "[ab]", "[^a]", "(a|b)", "(ab|ba)", "^", "$", "\\.", "B"};
  const char* repeats[] = {"", "", "*", "+", "?"};
  for (int round = 0; round < 400; ++round) {
    std::string pattern;
    const int pieces = 1 + static_cast<int>(rng() % 5);
    for (int k = 0; k < pieces; ++k) {
      const std::string atom = atoms[rng() % std::size(atoms)];
      pattern += atom;
      // The anchors get no repeat, because "^*" is a compile error and the round would test
      // nothing.
      if (atom != "^" && atom != "$") pattern += repeats[rng() % std::size(repeats)];
    }
    for (const bool ignoreCase : {false, true}) {
      Regex re;
      if (!re.Compile(pattern, ignoreCase)) continue;
      for (int t = 0; t < 20; ++t) {
        std::string text;
        // Lengths run from 0 to 7, so empty texts are covered too, where an empty match counts as
        // none.
        const int length = static_cast<int>(rng() % 8);
        for (int i = 0; i < length; ++i) text += "abAB."[rng() % 5];
        MatchResult m;
        EXPECT_EQ(re.HasMatch(text), re.Search(text, m)) << pattern << " on [" << text << "]" << ignoreCase;
      }
    }
  }
}

// A pattern whose automaton needs more states than are kept still gets the right answer.
TEST(RegexHasMatch, ManyStatesFallBackToTheSimulation) {
  Regex re;
  // Any "a" may be the one that begins the match, so an automaton has to remember which of the
  // last characters were a's. Each further [ab] doubles the number of such sets.
  ASSERT_TRUE(re.Compile("a[ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab][ab]c"));
  std::mt19937 rng(3);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "ab"[rng() % 2];
  // The text has no "c" yet, so the whole of it is read without a match.
  EXPECT_FALSE(re.HasMatch(text));
  text += "abbbbbbbbbbbbc";
  MatchResult m;
  EXPECT_EQ(re.HasMatch(text), re.Search(text, m));
  // The comparison above would also hold if both were wrong and said false; this rules that out.
  EXPECT_TRUE(re.HasMatch(text));
}

}  // namespace
