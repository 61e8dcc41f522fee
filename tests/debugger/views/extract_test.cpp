// The access paths found in source text, and the C tokens under them.
#include <gtest/gtest.h>

#include "debugger/views/c_tokens.h"
#include "debugger/views/expression_extract.h"

namespace vexal::debugger {
namespace {

using Paths = std::vector<std::string>;

// Each row gives a text and the paths it must yield, in order. Names inside an index come before
// the element that uses them, so a[i+1*2] gives i and then a[i+1*2], while a is not listed by
// itself.
TEST(ExtractExpressions, SourceLines) {
  const std::pair<const char*, Paths> cases[] = {
      {"x = p->next->value + a[i+1*2];", {"x", "p->next->value", "i", "a[i+1*2]"}},
      {"total = add(a, b);", {"total", "a", "b"}},           // add( is a call
      {"int count; struct node *n;", {"count", "n"}},         // keywords never start one
      {"point origin = shape;", {"origin", "shape"}},          // "T x" gives x
      {"/* shape */ s = \"text\"; c = 'q'; // later", {"s", "c"}},
      {"a[0x10] = a[010];", {"a[16]", "a[8]"}},                // numbers by their value
      {"x = x + x;", {"x"}},                                   // each once
      {"", {}},
      {"3 + 4", {}},
      {"a[", {}},                                              // unfinished
  };
  // The limit of 199 is far above what a row yields, so no row is cut short by it.
  for (const auto& [text, want] : cases) EXPECT_EQ(ExtractExpressions(text, 199), want) << text;
}

TEST(ExtractExpressions, OneWantedAndTags) {
  EXPECT_EQ(ExtractExpressions("colours[k]", 1), Paths{"colours[k]"});  // the inner name not on its own
  // Each name followed by another name reads as a type, so of four in a row just d is left,
  // although two were allowed.
  EXPECT_EQ(ExtractExpressions("a b c d", 2), Paths{"d"});
  // The predicate declares node a tag. It is skipped when a name follows it, but stays a path of
  // its own before a semicolon.
  auto tag = [](std::string_view n) { return n == "node"; };
  EXPECT_EQ(ExtractExpressions("node list", 5, tag), Paths{"list"});
  EXPECT_EQ(ExtractExpressions("node;", 5, tag), Paths{"node"});
}

TEST(ExtractExpressions, LongAndHostileText) {
  std::string chain = "a";
  // The chain comes to 1 + 40 * 2 = 81 tokens, well past the 50.
  for (int k = 0; k < 40; ++k) chain += "->b";
  EXPECT_TRUE(ExtractExpressions(chain, 5).empty());  // past 50 tokens: extraction stops
  std::string many;
  // The names all differ, so dropping duplicates cannot shorten the list, and with 1000 wanted the
  // cap is kMaxExtracted.
  for (int k = 0; k < 400; ++k) many += "v" + std::to_string(k) + ";";
  EXPECT_EQ(ExtractExpressions(many, 1000).size(), kMaxExtracted);
  const char* hostile[] = {"\"unterminated", "'", "/* open", "]]]]", "[[[[", "a..b", "L'x' L\"y\" z", "0x", "1e+"};
  // These texts just have to return without crashing or looping; the result is thrown away.
  for (const char* h : hostile) (void)ExtractExpressions(h, 10);
  // The L before a quote belongs to the literal and does not count as a name.
  EXPECT_EQ(ExtractExpressions("L'x' L\"y\" z", 10), Paths{"z"});
}

TEST(CTokens, FormsAndValues) {
  auto toks = CTokens("a->b != 0x1F ... 017 1.5e3 __try _asm");
  std::vector<std::string> texts;
  for (const CToken& t : toks) texts.push_back(t.text);
  // The list closes with an end token whose text is empty.
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "->", "b", "!=", "0x1F", "...", "017", "1.5e3", "__try", "_asm", ""}));
  EXPECT_EQ(toks[4].number, 31u);
  // A leading zero makes the number octal: 017 is 8 + 7 = 15.
  EXPECT_EQ(toks[6].number, 15u);
  EXPECT_EQ(toks[7].kind, CTok::kReal);
  EXPECT_EQ(toks[8].kind, CTok::kKeyword);
  // With a single underscore _asm is an ordinary name, unlike __try.
  EXPECT_EQ(toks[9].kind, CTok::kIdent);
}

}  // namespace
}  // namespace vexal::debugger
