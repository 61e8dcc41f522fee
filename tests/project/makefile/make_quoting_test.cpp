// Paths and values as make and the command line receive them.
#include <gtest/gtest.h>

#include <vector>

#include "project/makefile/make_quoting.h"

namespace vexal::project {
namespace {

// Checks how one path or argument is written in each place where make reads it: a rule line, a
// recipe or a variable assignment. The functions return either the quoted text or a problem, and
// callers must look at ok() before using the text. RelativePath returns an empty string where no
// relative form exists.
TEST(MakeQuoting, RulePathsStayPlainOrMoveBelowTheMakeFolder) {
  const std::string make = "C:\\MY DIR\\P\\ocm";
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"c:\\work\\main.c", "c:\\work\\main.c"},
      {"c:\\my dir\\p\\main.c", "..\\main.c"},
      {"C:\\MY DIR\\INC\\A.H", "..\\..\\INC\\A.H"},
      {"d:\\other dir\\a.h", "d:\\other\\ dir\\a.h"},
      {"c:\\my dir\\p\\x#1.c", "..\\x\\#1.c"},
      {"c:\\my dir\\p\\a$b.c", "..\\a$$b.c"},
  };
  // A plain path is kept. One with a blank becomes relative if that removes the blank, and on
  // another drive the blank is escaped.
  for (const auto& c : cases) {
    MakeText t = RulePath(c.path, make);
    EXPECT_TRUE(t.ok()) << c.path << ": " << t.problem;
    EXPECT_EQ(t.text, c.expected) << c.path;
  }
  for (std::string bad : {"c:\\p\\a;b.c", "c:\\p\\100%.c", "c:\\p\\a:b.c", "c:\\p\\x\ny.c", "c:\\p\\f(1).c"}) {
    MakeText t = RulePath(bad, make);
    EXPECT_FALSE(t.ok()) << bad;
    EXPECT_NE(t.problem.find(bad), std::string::npos);
  }
}

TEST(MakeQuoting, RecipeArgumentsAreOneArgumentEach) {
  struct Case {
    std::string arg, recipe, assigned;
  } cases[] = {
      {"-DX=1", "-DX=1", "-DX=1"},
      {"c:\\a b\\m.c", "\"c:\\a b\\m.c\"", "\"c:\\a b\\m.c\""},
      {"-Ic:\\r&d\\", "\"-Ic:\\r&d\\\\\"", "\"-Ic:\\r&d\\\\\""},
      {"-DP=$HOME", "-DP=$$HOME", "-DP=$$HOME"},
      {"-DC=#", "-DC=#", "-DC=\\#"},
      {"a|b", "\"a|b\"", "\"a|b\""},
  };
  // A "#" starts a comment in an assignment but not in a recipe, hence the two results. A final
  // backslash is doubled so that it cannot escape the closing quote.
  for (const auto& c : cases) {
    EXPECT_EQ(RecipeArgument(c.arg).text, c.recipe) << c.arg;
    EXPECT_EQ(AssignedArgument(c.arg).text, c.assigned) << c.arg;
  }
  // The explicit length 3 keeps the zero byte in the string.
  for (const std::string& bad : std::vector<std::string>{"a\"b", "%PATH%", "a\nb", std::string("a\0b", 3)}) EXPECT_FALSE(RecipeArgument(bad).ok()) << bad;
  EXPECT_FALSE(AssignedArgument("-Da\\#b").ok());
  EXPECT_EQ(RecipeCommand("yacc $< -o x.c").text, "yacc $$< -o x.c");
  EXPECT_FALSE(RecipeCommand("a\nrm -rf x").ok());
}

TEST(MakeQuoting, RelativePathsNeedTheSameDrive) {
  EXPECT_EQ(RelativePath("C:\\A\\B\\C.H", "c:\\a\\ocm"), "..\\B\\C.H");
  EXPECT_EQ(RelativePath("D:\\A\\C.H", "C:\\A"), "");
  EXPECT_EQ(RelativePath("C:\\A", "C:\\A"), "");
  EXPECT_EQ(RelativePath("x.h", "C:\\A"), "");
}

}  // namespace
}  // namespace vexal::project
