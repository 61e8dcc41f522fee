// "Slice by local": the lines naming a local (not its namesakes in members, comments or
// strings), and the list of a function's locals and parameters.
#include "analysis/commands/slice_command.h"

#include <gtest/gtest.h>

#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

const char kSource[] =
    "int total(int *v, int n)\n"   // 1
    "{\n"                          // 2
    "  int i, sum = 0;\n"          // 3
    "  /* sum of v */\n"           // 4
    "  for (i = 0; i < n; i++)\n"  // 5
    "    sum += v[i];\n"           // 6
    "  s.sum = \"sum\";\n"         // 7
    "  p->sum = 1;\n"              // 8
    "  return sum;\n"              // 9
    "}\n";

TEST(SliceByLocal, ListsTheLinesThatNameTheLocal) {
  TextLines lines(kSource);
  const auto functions = FindCFunctions(lines).functions;
  ASSERT_EQ(functions.size(), 1u);
  const auto slice = SliceByLocal(lines, functions[0], "sum", "a.c");
  ASSERT_EQ(slice.size(), 4u);
  EXPECT_EQ(slice[0].text, "Slice of sum in total");
  EXPECT_EQ(slice[1].text, "a.c(3):   int i, sum = 0;");
  EXPECT_EQ(slice[1].line, 3);
  EXPECT_EQ(slice[2].line, 6);
  EXPECT_EQ(slice[3].line, 9);
  const auto parameter = SliceByLocal(lines, functions[0], "n", "a.c");
  ASSERT_EQ(parameter.size(), 3u);
  EXPECT_EQ(parameter[1].line, 1);
  EXPECT_EQ(parameter[2].line, 5);
}

TEST(SliceByLocal, TheLocalsOfAFunctionWithTheirDeclarations) {
  TextLines lines(kSource);
  const auto functions = FindCFunctions(lines).functions;
  EXPECT_TRUE(IsLocalOf(lines, functions[0], "sum"));
  EXPECT_TRUE(IsLocalOf(lines, functions[0], "v"));
  // The function's own name stands in the head but is no local. Likewise s is used in the body
  // without being declared there.
  EXPECT_FALSE(IsLocalOf(lines, functions[0], "total"));
  EXPECT_FALSE(IsLocalOf(lines, functions[0], "s"));
  const auto locals = LocalsOfFunction(lines, functions[0]);
  // The heading, then the parameters v and n, then i and sum from the body.
  ASSERT_EQ(locals.size(), 5u);
  EXPECT_EQ(locals[0].text, "Locals in total");
  EXPECT_EQ(locals[1].text.rfind("v: int * v", 0), 0u) << locals[1].text;
  EXPECT_EQ(locals[3].text.rfind("i: int i", 0), 0u) << locals[3].text;
  EXPECT_EQ(locals[3].line, 3);
  EXPECT_NE(locals[4].text.find("(2 uses)"), std::string::npos) << locals[4].text;
}

TEST(SliceByLocal, TheIdentifierAroundTheDot) {
  // Columns count from 1, so sum covers 3 to 5 and column 6 is the blank after it.
  EXPECT_EQ(IdentifierAt("  sum += v[i];", 3), "sum");
  EXPECT_EQ(IdentifierAt("  sum += v[i];", 5), "sum");
  EXPECT_EQ(IdentifierAt("  sum += v[i];", 6), "");
  // Column 5 is on the number 12, which is not an identifier.
  EXPECT_EQ(IdentifierAt("x = 12;", 5), "");
}

}  // namespace
}  // namespace vexal::analysis
