// The formatter's layout rules, one table row per rule, each with the default options unless
// the row says otherwise; every output is also formatted again and must not change.
#include <gtest/gtest.h>

#include "format_test_support.h"

namespace vexal::analysis::format::test {
namespace {

// Feeds small C texts through the formatter and compares the result character by character. Each
// row of the table becomes one test, which formats the input with the row's options and then
// formats the output again with the same options. The tests after the table replace the default
// sizes or look at how comments are filled. They go through Format, which also fails a test when
// the run stops before the end of its input, so a shortened output cannot pass unnoticed.
struct LayoutCase {
  const char* name;
  std::uint32_t options;
  const char* input;
  const char* expected;
};

constexpr std::uint32_t kDefault = kDefaultOptions;

// The blanks in the expected texts follow from the default sizes. A declared name stands in column
// 16 counted from its level: "int" and 12 blanks at the outer level, 4 more inside a body. A star
// goes in column 15, so the name keeps its place. The comment column is fixed at 33 whatever the
// level: "x = 1;" has 6 characters and gets 26 blanks, while an indented "struct" has 10 and gets
// 22. In the row with #ifdef both branches open a brace, yet x is indented by 8, because the
// second branch starts from the level before the first.
const LayoutCase kLayoutCases[] = {
    {"brace after condition joins its line", kDefault, "if (x)\n{\ny = 1;\n}\n", "if (x) {\n    y = 1;\n}\n"},
    {"aligned braces stay on their own line", kDefault | kAlignBracesVertically, "  if (x) {\ny = 1;\n}\n",
     "if (x)\n{\n    y = 1;\n}\n"},
    {"comments between head and brace follow the brace", kDefault, "if (x) /* why */\n{\ny;\n}\n",
     "if (x) {                        /* why */\n    y;\n}\n"},
    {"two blank lines stay two", kDefault, "a;\n\n\nb;\n", "a;\n\n\nb;\n"},
    {"ignore empty lines drops them", kDefault | kIgnoreEmptyLines, "a;\n\n\nb;\n", "a;\nb;\n"},
    {"declaration list joins when commas do not break", kDefault, "int a,\n  b;\n", "int            a, b;\n"},
    {"declaration list breaks at commas", kDefault | kBreakAtCommas, "int a, b;\n",
     "int            a,\n               b;\n"},
    {"a declarator's star stands left of the name", kDefault, "char *s;\nFILE *f;\n",
     "char          *s;\nFILE          *f;\n"},
    {"return is no declaration", kDefault, "f()\n{\nreturn x;\n}\n", "f()\n{\n    return x;\n}\n"},
    {"statement bodies are indented", kDefault, "while (x)\nx--;\nfor (;;) y();\n",
     "while (x)\n    x--;\nfor (;;)\n    y();\n"},
    {"else if chains keep one level", kDefault, "if (a) x; else if (b) y; else z;\n",
     "if (a)\n    x;\nelse if (b)\n    y;\nelse\n    z;\n"},
    {"dangling else goes with the inner if", kDefault, "if (a)\nif (b) x;\nelse y;\n",
     "if (a)\n    if (b)\n        x;\n    else\n        y;\n"},
    {"do while", kDefault, "do { i++; } while (i < 3);\n", "do {\n    i++;\n} while (i < 3);\n"},
    {"case labels stand in the switch's column", kDefault,
     "switch (c) {\ncase 1: a(); break;\ndefault:\nb();\n}\n",
     "switch (c) {\ncase 1:\n    a();\n    break;\ndefault:\n    b();\n}\n"},
    {"goto labels move two steps left", kDefault, "f()\n{\nif (x)\ngoto out;\nout: return;\n}\n",
     "f()\n{\n    if (x)\n        goto out;\nout: return;\n}\n"},
    {"preprocessor lines are kept from column 1", kDefault, "  #  define  X(a)  a  \\\n   + 1   \nint y;\n",
     "#  define  X(a)  a  \\\n   + 1\nint            y;\n"},
    {"initialiser lists keep their lines", kDefault, "int t[] = {\n1, 2,\n3\n};\n",
     "int            t[] = {\n    1, 2,\n    3\n};\n"},
    {"old-style parameters are indented one level", kDefault, "int f(a, b)\nint b;\n{\nreturn a;\n}\n",
     "int            f(a, b)\n    int            b;\n{\n    return a;\n}\n"},
    {"break at procedure name", kDefault | kBreakAtProcedureName, "static int f(void)\n{\n}\n",
     "static int\nf(void)\n{\n}\n"},
    {"a function name on its own line stays at the left", kDefault, "static int\n  f(void)\n{\n}\n",
     "static int\nf(void)\n{\n}\n"},
    {"an empty line after each function", kDefault | kEmptyLineAfterFunction, "f()\n{\n}\nint x;\n",
     "f()\n{\n}\n\nint            x;\n"},
    {"an empty line after declarations", kDefault | kEmptyLineAfterDeclarations, "f()\n{\nint a;\ng();\n}\n",
     "f()\n{\n    int            a;\n\n    g();\n}\n"},
    {"operators get blanks, unary ones none", kDefault, "x=a*b+-c;p=&q;y=!z;i++;--j;\n",
     "x = a * b + -c;\np = &q;\ny = !z;\ni++;\n--j;\n"},
    {"a statement after a head starts with a unary operator", kDefault, "if (c) *p = 0;\n", "if (c)\n    *p = 0;\n"},
    {"casts and sizeof", kDefault, "n=(int)x+sizeof(long)*2+sizeof *p;\n", "n = (int)x + sizeof(long) * 2 + sizeof *p;\n"},
    {"members take no blanks", kDefault, "a . b = p -> c;\n", "a.b = p->c;\n"},
    {"a conditional", kDefault, "x=a?b:c;\n", "x = a ? b : c;\n"},
    {"bit fields", kDefault, "struct s {\nunsigned a : 3;\n};\n", "struct s {\n    unsigned       a:3;\n};\n"},
    {"continuation lines line up after their parenthesis", kDefault, "f(a,\nb);\n", "f(a,\n  b);\n"},
    {"a column-1 comment is kept as it is", kDefault, "/*  keep\n    me  */\nint x;\n",
     "/*  keep\n    me  */\nint            x;\n"},
    {"a comment after code goes to the comment column", kDefault, "x = 1; /* one */\n",
     "x = 1;                          /* one */\n"},
    {"a comment left last on its line goes to the comment column", kDefault | kAlignBracesVertically,
     "f()\n{\nstruct /* c */ {\nint a;\n} s;\n}\n",
     "f()\n{\n    struct                      /* c */\n    {\n        int            a;\n    } s;\n}\n"},
    {"a comment alone at the outermost level goes to the comment column", kDefault, "   /* c */\n",
     "                                /* c */\n"},
    {"a comment alone inside a body takes its level", kDefault, "f()\n{\n /* c */\nx;\n}\n",
     "f()\n{\n    /* c */\n    x;\n}\n"},
    {"extern C blocks add no level", kDefault, "extern \"C\" {\nint f(void);\n}\n",
     "extern \"C\" {\nint            f(void);\n}\n"},
    {"conditional branches are read from one state", kDefault,
     "f()\n{\n#ifdef A\nif (a) {\n#else\nif (b) {\n#endif\nx;\n}\n}\n",
     "f()\n{\n#ifdef A\n    if (a) {\n#else\n    if (b) {\n#endif\n        x;\n    }\n}\n"},
    {"a form feed ends its line", kDefault, "a;\f\nb;\n", "a;\f\nb;\n"},
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// The second run must use the row's own options: braces aligned by one row would be joined to
// their heads again under the defaults. c.name identifies the row in a failure message.
TEST_P(LayoutTable, FormatsAndIsStable) {
  const LayoutCase& c = GetParam();
  const std::string once = Format(c.input, c.options);
  EXPECT_EQ(once, c.expected) << c.name;
  EXPECT_EQ(Format(once, c.options), once) << c.name << ": a second run changed the text";
}

// gtest accepts only letters, digits and underscores in test names, and the names must differ
// within the suite. "do while" becomes do_while, so two rows whose names differ only in
// punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Rules, LayoutTable, ::testing::ValuesIn(kLayoutCases), [](const auto& info) {
  std::string name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST(FormatterSizes, StepMarginAndColumnsComeFromTheSizesWord) {
  FormatSizes s;
  s.indentStep = 2;
  s.rightMargin = 60;
  s.commentColumn = 20;
  s.declarationColumn = 8;
  // With step 2 and declaration column 8 the name stands in column 10: 2 blanks, "int" and 4 more.
  // The code then ends at 11 characters, and 8 blanks bring the comment to column 20.
  EXPECT_EQ(Format("f()\n{\nint a; /* c */\n}\n", kDefault, PackSizes(s)), "f()\n{\n  int    a;        /* c */\n}\n");
  // The expected texts of the table are counted from these four defaults, so changing one of them
  // means counting the rows again.
  EXPECT_EQ(UnpackSizes(kDefaultSizes).rightMargin, 78u);
  EXPECT_EQ(UnpackSizes(kDefaultSizes).commentColumn, 33u);
  EXPECT_EQ(UnpackSizes(kDefaultSizes).declarationColumn, 16u);
  EXPECT_EQ(UnpackSizes(kDefaultSizes).indentStep, 4u);
}

TEST(FormatterComments, FillsBlockCommentsAtTheMarginAndNeverLineComments) {
  const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
  const std::string filled = Format("x; /* " + words + " */\n");
  // Walks the output line by line. It relies on the text ending in a line end, so that find
  // succeeds for the last line too.
  for (std::size_t at = 0, end; at < filled.size(); at = end + 1) {
    end = filled.find('\n', at);
    EXPECT_LE(end - at, 76u) << filled;
  }
  // The comment's words begin after 35 characters, 32 of padding and 3 for the opening. "one" to
  // "eight" take 39 more and reach 74; " nine" would reach 79, over the limit of 76, so it starts
  // a line under the first word.
  EXPECT_NE(filled.find("\n                                   nine ten"), std::string::npos) << filled;
  EXPECT_EQ(Format(filled), filled);
  const std::string line = "x; // " + words + " " + words + "\n";
  // A line comment stays on one line however long it is, because words moved to the next line
  // would become code.
  EXPECT_EQ(Format(line), "x;                              // " + words + " " + words + "\n");
}

TEST(FormatterComments, AsteriskContinuationsAreNotAddedTwice) {
  const std::uint32_t opts = kDefault | kContinueWithAsterisk;
  // "second" has no asterisk and receives one, while "* third" keeps its own. The asterisks stand
  // one blank further in than the slash, under the star of the opening.
  const std::string once = Format("f()\n{\n  /* first\nsecond\n* third */\n}\n", opts);
  EXPECT_EQ(once, "f()\n{\n    /* first\n     * second\n     * third */\n}\n");
  EXPECT_EQ(Format(once, opts), once);
  // If an asterisk were added without looking for an existing one, the text would grow with each
  // run.
  EXPECT_EQ(Format(Format(once, opts), opts), once);
}

TEST(FormatterComments, AWordLongerThanTheRoomIsLeftWhole) {
  const std::string word(200, 'w');
  const std::string out = Format("x; /* " + word + " */\n");
  // 200 characters fit in no line at this margin. The word is neither split nor dropped, and a
  // second run leaves it where it is.
  EXPECT_NE(out.find(word), std::string::npos);
  EXPECT_EQ(Format(out), out);
}

}  // namespace
}  // namespace vexal::analysis::format::test
