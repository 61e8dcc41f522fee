// The C syntax check and delimiter matching.
#include <gtest/gtest.h>

#include "analysis/scanner/brace_match.h"
#include "analysis/scanner/syntax_check.h"

namespace vexal::analysis {
namespace {

// Checks two scanners that must tell code from strings, comments and directives: the syntax check,
// which reports the first fault in a text, and the delimiter match, which moves from a position to
// its partner. Both are driven mainly by tables of small texts with the expected outcome beside
// them. Faults name lines counted from 1, while positions for the match count lines and offsets
// from 0.
struct SyntaxCase {
  const char* text;
  const char* message;  // "" when the text passes
};

class SyntaxCheck : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxCheck, ReportsTheFirstFault) {
  auto fault = CheckCSyntax(TextLines(GetParam().text), "a.c");
  // No fault is turned into an empty message, so rows that pass and rows that fail share one
  // comparison.
  EXPECT_EQ(fault ? fault->message : "", GetParam().message) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SyntaxCheck,
    ::testing::Values(
        SyntaxCase{"int f(void) {\n  for (i = 0; i < 3; i++) {}\n}\n", ""},
        SyntaxCase{"char a = '\\n', b = '\\\\', c = '\\'', d = '\\0', e = '\\x4f', f = '\\101';\n"
                   "char *s = \"C:\\\\\", *t = \"say \\\"hi\\\"\";\n",
                   ""},
        SyntaxCase{"char *s = \"a\\\nb\";\n", ""},
        SyntaxCase{"/* ( { [ */ // )\n#define X ) }\nint a;\n", ""},
        SyntaxCase{"char *s = \"open;\nint a;\n", "a.c: unfinished string line 1"},
        SyntaxCase{"char c = 'ab';\n", "a.c: incorrect char constant line 1"},
        SyntaxCase{"char c = '';\n", "a.c: incorrect char constant line 1"},
        SyntaxCase{"int a;\nint b = (1));\n", "a.c: too many ')' at line 2"},
        SyntaxCase{"int a[3]];\n", "a.c: too many ']' at line 1"},
        SyntaxCase{"}\n", "a.c: too many } at line 1"},
        SyntaxCase{"int f(void) {\n  g(a; b);\n}\n", "a.c: Syntax error line 2"},
        SyntaxCase{"int f(void) {\n  format(a; b);\n}\n", "a.c: Syntax error line 2"},
        SyntaxCase{"#endif\n", "#endif without matching #if line 1"},
        SyntaxCase{"int f(void) {\n  if (a) {\n}\n", "a.c: mismatched { } after line 1"},
        SyntaxCase{"int f(void) {\n  g(a,\n}\n", "a.c: Mismatched () after line 2"},
        SyntaxCase{"int a = (1 +\n 2;\n", "a.c: Syntax error line 2"},
        SyntaxCase{"int a = (1 +\n 2\n", "a.c: Mismatched () after line 1"},
        SyntaxCase{"#ifdef A\n#if B\n#endif\nint a;\n", "a.c: #if without matching #endif line 1"}));

TEST(SyntaxCheck, ReportsTheLineNumber) {
  auto fault = CheckCSyntax(TextLines("int a;\n\n}\n"), "x.c");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, 3);
}

TEST(SyntaxCheck, HostileTextEndsWithAMessage) {
  std::string deep(100000, '{');
  auto fault = CheckCSyntax(TextLines(deep), "d.c");
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message, "d.c: mismatched { } after line 1");
  // The explicit length keeps the zero bytes in the text, and they are no fault.
  EXPECT_TRUE(CheckCSyntax(TextLines(std::string("\0\0\0", 3)), "n.c") == std::nullopt);
}

struct MatchCase {
  const char* text;
  // Where the cursor stands before the move.
  TextPos dot;
  std::optional<TextPos> expected;
};

class Delimiters : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Delimiters, MovesToThePartner) {
  auto got = MatchDelimiter(TextLines(GetParam().text), GetParam().dot);
  // Has to stop the test on a difference, because the lines below read the expected position,
  // which is empty in rows without a partner.
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
  if (got) {
    EXPECT_EQ(got->line, GetParam().expected->line) << GetParam().text;
    EXPECT_EQ(got->offset, GetParam().expected->offset) << GetParam().text;
  }
}

const char kBody[] =
    "int f(int a) {\n"                 // 0
    "  char *s = \"}\"; /* } */\n"     // 1
    "  char c = '}'; // }\n"           // 2
    "#define X }\n"                    // 3
    "  if (a) { a = (a + 1); }\n"      // 4
    "}\n";                             // 5

INSTANTIATE_TEST_SUITE_P(
    Brackets, Delimiters,
    ::testing::Values(
        MatchCase{kBody, {0, 13}, TextPos{5, 0}},   // the body's brace, past strings and comments
        MatchCase{kBody, {5, 0}, TextPos{0, 13}},   // and back
        MatchCase{kBody, {4, 15}, TextPos{4, 21}},  // "(" to ")"
        MatchCase{kBody, {4, 21}, TextPos{4, 15}},
        MatchCase{kBody, {4, 2}, TextPos{4, 24}},   // "i" of "if": the next brace of the line
        MatchCase{kBody, {1, 0}, std::nullopt},     // a line without a brace that is code
        MatchCase{"a[1] = ( b;\n", {0, 7}, TextPos{0, 11}},  // never closed: the document's end
        MatchCase{"/* one\n two */\n", {0, 0}, TextPos{1, 6}},
        MatchCase{"/* one\n two */\n", {1, 6}, TextPos{0, 0}},
        MatchCase{"#ifdef A\n#if B\n#endif\nx\n#endif\n", {0, 0}, TextPos{4, 0}},
        MatchCase{"#ifdef A\n#if B\n#endif\nx\n#endif\n", {4, 0}, TextPos{0, 0}},
        MatchCase{"#define A\n", {0, 0}, std::nullopt}, MatchCase{"x\n", {0, 5}, std::nullopt}));

}  // namespace
}  // namespace vexal::analysis
