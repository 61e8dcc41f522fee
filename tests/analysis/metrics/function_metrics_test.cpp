// The counts of the metrics scanner on small functions, and the measures derived from them.
#include "analysis/metrics/function_metrics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/metrics/metrics_texts.h"
#include "editor/language/language.h"
#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

// Measures small C functions and checks raw counts first, then the values computed from them.
// Measure turns a text into lines, lets the C recogniser find its functions and measures the first
// one, so these tests depend on the recogniser as well. Operators, operands and statements are
// counted by hand in the expected values, and length, volume, level and density follow from those
// counts. The last tests check how the results are listed and charted.
const LanguageDef& C() {
  // Static, so that the list outlives the call: the definition returned by reference comes from
  // it.
  static const LanguageList languages;
  return *languages.C();
}

// The metrics of the first function of `text`.
std::optional<FunctionMetrics> Measure(const std::string& text) {
  TextLines lines(text);
  auto scan = FindCFunctions(lines);
  EXPECT_FALSE(scan.functions.empty()) << text;
  // EXPECT_FALSE only records the failure and carries on, and front() on an empty vector is
  // undefined, so the function has to leave here.
  if (scan.functions.empty()) return std::nullopt;
  return MeasureFunction(lines, scan.functions.front(), C());
}

struct CountCase {
  const char* what;
  const char* body;  // the statements inside "void f(void)\n{\n ... \n}\n"
  int operators, operands, statements;
  std::vector<std::pair<OperatorSlot, int>> slots;
};

// A semicolon ends a statement but is no operator, while each parenthesis is one. So "if (a != b)
// x;" has five: if, the two parentheses, "!" and "=". A name after a dot or an arrow is left out
// of the operands, which is why the row with d->e has four and not five.
TEST(FunctionMetrics, CountsOperatorsAndOperandsBySlot) {
  const CountCase cases[] = {
      {"not-equal is two operators", "  if (a != b) x;", 5, 3, 1, {{kOpNot, 1}, {kOpAssign, 1}, {kOpOpenParen, 1}}},
      {"two dereferences and one assignment", "  *p = *q;", 3, 2, 1, {{kOpDereference, 2}, {kOpAssign, 1}}},
      {"a product of identifiers reads as a dereference", "  x = a * b;", 2, 3, 1, {{kOpDereference, 1}, {kOpMultiply, 0}}},
      {"a product with a literal is a multiplication", "  x = a * 2;", 2, 3, 1, {{kOpDereference, 0}, {kOpMultiply, 1}}},
      {"two-character forms", "  a += b++ && c-- || d->e;", 6, 4, 1,
       {{kOpPlusAssign, 1}, {kOpIncrement, 1}, {kOpLogicalAnd, 1}, {kOpDecrement, 1}, {kOpLogicalOr, 1}, {kOpArrow, 1}}},
      {"shift-assign is a shift then an assignment", "  a <<= 2; b >>= 1;", 4, 4, 2, {{kOpShiftLeft, 1}, {kOpShiftRight, 1}, {kOpAssign, 2}}},
      {"the member after a dot is no operand", "  s.field = 0x1FL;", 2, 2, 1, {{kOpDot, 1}, {kOpAssign, 1}}},
      {"a string is one operand, its contents nothing", "  puts(\"a + b; (c)\");", 2, 2, 1, {{kOpPlus, 0}, {kOpOpenParen, 1}}},
      {"keywords are operators", "  return x;", 1, 1, 1, {}},
      {"a preprocessor line", "#if DEBUG\n  x;\n#endif", 2, 2, 1, {{kOpPreprocessor, 2}}},
  };
  for (const auto& c : cases) {
    auto m = Measure(std::string("void f(void)\n{\n") + c.body + "\n}\n");
    ASSERT_TRUE(m) << c.what;
    EXPECT_EQ(m->totalOperators, c.operators) << c.what;
    EXPECT_EQ(m->totalOperands, c.operands) << c.what;
    EXPECT_EQ(m->statements, c.statements) << c.what;
    // Only the slots listed in the row are compared; a zero entry states that the other reading of
    // "*" was not chosen.
    for (const auto& [slot, count] : c.slots) EXPECT_EQ(m->operatorCounts[slot], count) << c.what << " slot " << slot;
  }
}

TEST(FunctionMetrics, DecisionKeywordsFollowTheLetterRule) {
  for (const char* k : {"break", "case", "const", "continue", "default", "do", "else", "float", "for", "goto", "if",
                        "return", "switch", "while"})
    EXPECT_TRUE(IsDecisionKeyword(k)) << k;
  // The rule is not about branching: const and float count as decisions above, while char and
  // double do not.
  for (const char* k : {"char", "double", "int", "register", "struct", "sizeof", "static", "unsigned", "extern"})
    EXPECT_FALSE(IsDecisionKeyword(k)) << k;
}

TEST(FunctionMetrics, CountsDepthDecisionsGotosAndIdentifiers) {
  auto m = Measure(
      "int f(int n)\n{\n  int i;\n  for (i = 0; i < n; i++) {\n    if (i == 3) { goto out; }\n  }\nout:\n"
      "  return i;\n}\n");
  ASSERT_TRUE(m);
  // The braces of the body, the for and the if are nested, which gives 3.
  EXPECT_EQ(m->maxDepth, 3);
  EXPECT_EQ(m->gotos, 1);
  EXPECT_EQ(m->decisions, 4);  // for, if, goto, return
  EXPECT_EQ(m->identifiers, (std::vector<std::string>{"i", "n", "out"}));
  // Literals are operands but not distinct ones: 0 and 3 add nothing to i, n and out.
  EXPECT_EQ(m->distinctOperands, 3);
  EXPECT_EQ(m->lines, 8);  // from the brace's line through the closing brace
}

TEST(FunctionMetrics, CommentsCountTwiceInTheCharacters) {
  // The description comment counts whole; a line comment its text after the slashes.
  auto m = Measure("/* adds */\nint add(int a, int b)\n{\n  return a + b; // sum\n}\n");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->commentCharacters, 10 + 4);
  const int code = static_cast<int>(std::string("{  return a + b; // sum}").size());
  // The three body lines joined without line ends make 24 characters and already include "// sum".
  // Adding 10 for the description and 4 for " sum" gives 38, so the comment share is 14 / 38,
  // about 36.8 percent.
  EXPECT_EQ(m->characters, 10 + code + 4);
  EXPECT_LT(m->commentPercent, 50.0);
  EXPECT_NEAR(m->commentPercent, 14.0 / (10 + code + 4) * 100.0, 1e-9);
  // A block comment over two lines counts both lines.
  auto b = Measure("void g(void)\n{\n  x; /* one\n  two */ y;\n}\n");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->lines, 4);
  // y stands after the closing of the comment on the same line and must still be counted.
  EXPECT_EQ(b->totalOperands, 2);
  EXPECT_EQ(b->commentCharacters, static_cast<int>(std::string("/* one").size() + std::string("  two */").size()));
}

TEST(FunctionMetrics, AOneLineFunctionIsMeasured) {
  auto m = Measure("int one(void) { return 1; }\n");
  ASSERT_TRUE(m);
  // Lines are counted from the opening brace's line to the closing one's, both included; here they
  // are the same line.
  EXPECT_EQ(m->lines, 1);
  EXPECT_GT(m->characters, 0);
  EXPECT_EQ(m->statements, 1);
}

TEST(FunctionMetrics, DerivedMeasuresHaveNoInfinities) {
  auto m = Measure("void f(void)\n{\n  x = y + 1;\n}\n");
  ASSERT_TRUE(m);
  const int eta1 = m->DistinctOperators();
  EXPECT_EQ(eta1, 2);  // "=", "+"
  EXPECT_DOUBLE_EQ(m->length, m->totalOperators + m->totalOperands);
  // "=" and "+" with x, y and 1 give length 5. There are 2 distinct operators and 2 distinct
  // operands, so the volume is 5 * log2(4) = 10, the level 1 * 2/3 and the density 15.
  EXPECT_DOUBLE_EQ(m->volume, m->length * std::log2(eta1 + m->distinctOperands));
  EXPECT_DOUBLE_EQ(m->level, (2.0 / eta1) * (2.0 / 3.0));
  EXPECT_DOUBLE_EQ(m->Density(), m->volume / m->level);

  // Operands but no operator: the level is 0 and so is the density, never a division by zero.
  auto bare = Measure("void g(void)\n{\n  x;\n}\n");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->level, 0.0);
  EXPECT_EQ(bare->Density(), 0.0);
  EXPECT_TRUE(std::isfinite(bare->volume));
  // Nothing but braces: no operands, nothing derived.
  auto empty = Measure("void h(void)\n{\n}\n");
  ASSERT_TRUE(empty);
  // log2(0) is minus infinity, and 0 times that is not a number, so a plain 0 means the formula
  // was not applied.
  EXPECT_EQ(empty->volume, 0.0);
  EXPECT_EQ(empty->length, 0.0);
}

TEST(FunctionMetrics, AnalysisFieldsUseTheDialogFormats) {
  auto m = Measure("void f(void)\n{\n  x = y + 1; /* c */\n}\n");
  ASSERT_TRUE(m);
  auto fields = AnalysisFields(*m);
  ASSERT_EQ(fields.size(), 17u);
  EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"Name", "f"}));
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f", m->commentPercent);
  EXPECT_EQ(fields[10].second, percent);
  EXPECT_EQ(fields[13].first, "Length");
  // The length is shown without decimals, the percentage above with two. The comment adds nothing
  // to the 5 tokens counted.
  EXPECT_EQ(fields[13].second, "5");
}

TEST(FunctionMetrics, FileChartKeepsIndexOrder) {
  TextLines lines("int b(void)\n{\n  return 1;\n}\nint a(void)\n{\n  return x + y * 2;\n}\n");
  auto scan = FindCFunctions(lines);
  auto points = MeasureFile(lines, scan.functions, C());
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].name, "b");
  EXPECT_EQ(points[1].name, "a");
  // The body of b has length 2, return and 1. That of a has 6: return, "+" and "*" with x, y and
  // 2.
  EXPECT_GT(points[1].Value(ChartMeasure::Length), points[0].Value(ChartMeasure::Length));
  EXPECT_EQ(ChartPointText(points[0], ChartMeasure::Cyclomatic), "b: 1");
}

}  // namespace
}  // namespace vexal::analysis
