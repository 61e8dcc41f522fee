// What the formatter must never do: change a token, lose text when it stops early, or write
// something a second run would change.
#include <gtest/gtest.h>

#include "analysis/format/c_format_lexer.h"
#include "format_test_support.h"

namespace vexal::analysis::format::test {
namespace {

// Compares the code tokens of a text before and after formatting. Line ends and comments are left
// out, since the formatter may move them, and the remaining tokens must match in text and order.
// Further tests cover the check for pairs that need a blank between them, very long input, and
// runs that must stop early and report a line and a reason.
std::vector<std::string> CodeTokens(const std::string& text) {
  std::vector<std::string> out;
  for (const Token& t : LexC(text, 4).tokens)
    if (t.kind != TokenKind::Newline && t.kind != TokenKind::Comment && t.kind != TokenKind::LineComment)
      out.emplace_back(t.text);
  return out;
}

struct TokenCase {
  const char* input;
  const char* mustContain;
};

// Several rows have a blank that carries meaning: without it "- -y" becomes a decrement and "/ *p"
// opens a comment. In "1e-5" the sign belongs to the number and must get no blanks.
const TokenCase kTokenCases[] = {
    {"x = - -y;\n", "- -y"},
    {"x = a - -1;\n", "a - -1"},
    {"x = a+ +b;\n", "a + +b"},
    {"s = L\"wide\";\n", "L\"wide\""},
    {"c = u8\"a\" L'b';\n", "u8\"a\" L'b'"},
    {"d = 1e-5+0x1p+3;\n", "1e-5 + 0x1p+3"},
    {"e = x<<=2, y>>=1;\n", "x <<= 2"},
    {"t = \"a\tb\";\n", "\"a\tb\""},
    {"t = 'x'+'\\t';\n", "'x' + '\\t'"},
    {"a = b / *p;\n", "b / *p"},
    {"f(int, ...);\n", "..."},
    {"q = a&&b||!c;\n", "a && b || !c"},
};

TEST(FormatterTokens, KeepsEveryToken) {
  for (const TokenCase& c : kTokenCases) {
    const std::string out = Format(c.input);
    EXPECT_EQ(CodeTokens(out), CodeTokens(c.input)) << c.input << " became " << out;
    EXPECT_NE(out.find(c.mustContain), std::string::npos) << c.input << " became " << out;
    EXPECT_EQ(Format(out), out) << c.input;
  }
}

TEST(FormatterTokens, NeverJoinsTwoTokens) {
  const char* pairs[][2] = {{"-", "-"}, {"+", "+"}, {"&", "&"}, {"/", "/x"}, {"/", "*x*/"}, {"x", "y"},
                            {"1", "e"}, {"L", "\"s\""}, {".", "5"}, {"<", "<="}, {"-", ">"}, {".", "."}};
  // Each pair would be read differently if written together: "<" and "<=" give "<<=", and "." and
  // "5" give a number.
  for (const auto& p : pairs) EXPECT_TRUE(WouldJoin(p[0], p[1])) << p[0] << p[1];
  EXPECT_FALSE(WouldJoin("x", "("));
  EXPECT_FALSE(WouldJoin(")", ";"));
}

TEST(FormatterTokens, ALiteralOverEightThousandCharactersIsKeptWhole) {
  const std::string literal = "\"" + std::string(9000, 'a') + "\"";
  const std::string out = Format("s = " + literal + ";\n");
  EXPECT_EQ(out, "s = " + literal + ";\n");
}

TEST(FormatterTokens, ALineLongerThanAnyBufferIsFormatted) {
  std::string line = "x = 0";
  while (line.size() < 40000) line += " + a";
  const std::string out = Format(line + ";\n");
  // Only tokens are compared, because the formatter may break the line.
  EXPECT_EQ(CodeTokens(out), CodeTokens(line + ";\n"));
}

TEST(FormatterTokens, DeepNestingEndsTheRunCleanly) {
  const FormatResult r = RunFormatter(std::string(5000, '(') + "x" + std::string(5000, ')') + ";\n");
  // RunFormatter is used here because Format would report the incomplete run as a failure.
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.stopLine, 1u);
  EXPECT_FALSE(r.reason.empty());
}

TEST(FormatterStops, AnOpenCommentAtTheEndStopsTheRunWithItsLine) {
  const FormatResult r = RunFormatter("int a;\nint b; /* never closed\nint c;\n");
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.stopLine, 2u);
  EXPECT_NE(r.reason.find("comment"), std::string::npos);
}

TEST(FormatterStops, ALineContinuationInsideAWordStops) {
  const FormatResult r = RunFormatter("int ab\\\ncd;\n");
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.stopLine, 1u);
  // Between two tokens a continuation is accepted; only one that splits a word stops the run.
  EXPECT_TRUE(RunFormatter("x = a + \\\n b;\n").complete);
}

TEST(FormatterStops, CrLfInputGivesTheSameResult) {
  EXPECT_EQ(Format("if (x)\r\n{\r\ny;\r\n}\r\n"), Format("if (x)\n{\ny;\n}\n"));
}

}  // namespace
}  // namespace vexal::analysis::format::test
