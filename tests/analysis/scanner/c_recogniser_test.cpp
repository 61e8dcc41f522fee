// The C function recogniser on small texts that show each shape real code has.
#include <gtest/gtest.h>

#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "scan_test_util.h"

namespace vexal::analysis {
namespace {

using test::Summary;
using Names = std::vector<std::string>;

// Runs the C function recogniser over short texts and compares the functions it reports, with
// their first and last lines, to what a reader of the source would expect. Most shapes are rows of
// one table, where a whole list of summaries is compared, so an extra, missing or misplaced
// function fails the row. Separate tests look at the single fields of an entry, at line numbers in
// a very long file and at malformed input. Scan lets go of its lines on return, so the tests read
// only what the scan result itself holds.
FunctionScan Scan(const std::string& text) { return FindCFunctions(TextLines(text)); }

struct Case {
  // Printed when the row fails, since the text alone would be hard to recognise.
  const char* what;
  const char* text;
  // Empty when the text holds no definition. The head line is the line of the function's name,
  // which may be below its return type.
  Names expected;  // "name headLine endLine"
};

class CShapes : public ::testing::TestWithParam<Case> {};

TEST_P(CShapes, FindsTheDefinitions) {
  EXPECT_EQ(Summary(Scan(GetParam().text)), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Recogniser, CShapes,
    ::testing::Values(
        Case{"one-line", "int f(int a) { return a; }\n", {"f 1 1"}},
        Case{"old style", "int f(a)\nint a;\n{\n}\n", {"f 1 4"}},
        Case{"old style two params", "char *g(a, b)\n  int a;\n  char *b;\n{\n  return b;\n}\n", {"g 1 6"}},
        Case{"call is not a definition", "int x = f(a) + 1;\n", {}},
        Case{"prototype", "int f(int);\nint g(void) {}\n", {"g 2 2"}},
        Case{"scope name", "void Base::run(void) {\n}\n", {"Base::run 1 2"}},
        Case{"nested brace", "int f(int x) {\n  if (x) {\n    x++;\n  }\n  return x;\n}\nint g() {}\n",
             {"f 1 6", "g 7 7"}},
        Case{"missing closing brace", "int f(void) {\n  if (1) {\n  }\n", {"f 1 3"}},
        Case{"comments and strings hide braces",
             "/* int a(void) { */\n// int b(void) {\nchar *s = \"int c(void) {\";\nchar q = '{';\n"
             "int d(void) { return '}'; }\n",
             {"d 5 5"}},
        Case{"preprocessor line with continuation",
             "#define F(x) \\\n  int x(void) { \\\n  }\nint e(void)\n{\n}\n", {"e 4 6"}},
        Case{"escapes in constants",
             "char a = '\\'';\nchar b = '\\\\';\nchar *c = \"C:\\\\\";\nchar d = '\\n';\nint f(void) { return '{'; }\n",
             {"f 5 5"}},
        Case{"declspec", "__declspec(dllexport) int f(void)\n{\n}\n", {"f 1 3"}},
        Case{"return type on its own line", "static char *\nname_of(int x)\n{\n  return 0;\n}\n", {"name_of 2 5"}},
        Case{"function pointer variables", "int (*fp)(int) = 0;\nvoid (*table[])(void) = { a, b };\nint h(void) {}\n",
             {"h 3 3"}},
        Case{"extern C block", "extern \"C\" {\nint f(void) { return 0; }\nint g(void);\n}\nint h(void) {}\n",
             {"f 2 2", "h 5 5"}},
        Case{"guarded extern C",
             "#ifdef __cplusplus\nextern \"C\" {\n#endif\nint f(void) {}\n#ifdef __cplusplus\n}\n#endif\nint g(void) {}\n",
             {"f 4 4", "g 8 8"}},
        Case{"macro call at file level before a definition",
             "DEFINE_LIST(items)\nstatic int count(void)\n{\n  return 0;\n}\n", {"count 2 5"}},
        Case{"attribute on a prototype", "void die(void) __attribute__((noreturn));\nint ok(void) {}\n", {"ok 2 2"}},
        Case{"qualifier after parameters", "int Stack::size() const {\n  return n;\n}\n", {"Stack::size 1 3"}},
        Case{"stray closing brace", "}\nint f(void) {}\n}\nint g(void) {}\n", {"f 2 2", "g 4 4"}},
        Case{"unbalanced if branches",
             "#ifdef WIDE\nint put(int c, int w) {\n#else\nint put(int c) {\n#endif\n  return c;\n}\nint after(void) {}\n",
             {"put 2 7", "after 8 8"}},
        Case{"old style head under #if",
             "#ifdef PROTOTYPES\nint f(int a)\n#else\nint f(a) int a;\n#endif\n{\n}\nint g(void) {}\n",
             {"f 2 7", "g 8 8"}},
        Case{"two spellings of a head",
             "static int\n#ifdef EBCDIC\nlex_ebcdic(void)\n#else\nlex(void)\n#endif\n{\n}\n", {"lex_ebcdic 3 8"}},
        Case{"old style with a function pointer", "void once(state, init)\n  int *state;\n  void (*init)(void);\n{\n}\n",
             {"once 1 5"}},
        Case{"prototype macro then old style",
             "static int m __P ((int a))\n  attr;\nstatic int\nm (a)\n  int a;\n{\n}\n", {"m 4 7"}},
        Case{"macro call before a structure", "DEF(eq, ==)\nstruct {\n  int a;\n} t[] = { 0 };\nint f(void) {}\n", {"f 5 5"}},
        Case{"parameters wrapped in a macro",
             "static int\ndc_alloc DC_DECLVOID()\n{\n}\nint\ndc_binop DC_DECLARG((op, k))\n  int op;\n  int k;\n{\n}\n"
             "int CRC32(int a) {}\nuint32_t CHECK() {}\nint\nmain DC_DECLARG((argc, argv))\n  int argc DC_DECLSEP\n"
             "  char **argv DC_DECLEND\n{\n}\nvoid\nop DC_DECLARG((f, k))\n  int (*f)DC_PROTO((int)) DC_DECLSEP\n"
             "  int k ATTRIB((unused)) DC_DECLEND\n{\n}\n",
             {"dc_alloc 2 4", "dc_binop 6 10", "CRC32 11 11", "CHECK 12 12", "main 14 18", "op 20 24"}},
        Case{"attribute before the head", "static void __attribute__ ((unused))\ndump(FILE *fp)\n{\n}\n", {"dump 2 4"}},
        Case{"name made by a macro", "static void\nNAME (free) (int *a)\n{\n}\n", {"NAME 2 4"}},
        Case{"if inside a body", "int f(void) {\n#if A\n  if (a) {\n#else\n  if (b) {\n#endif\n  }\n}\nint g() {}\n",
             {"f 1 8", "g 9 9"}},
        Case{"comment inside a directive",
             "#define X 1 /* a comment\n   int no(void) { */\nint yes(void) {}\n", {"yes 3 3"}},
        Case{"struct initialiser", "struct ops o = {\n  .run = run,\n};\nint run(void) {}\n", {"run 4 4"}},
        Case{"multi-line string", "char *s = \"a\\\nint no(void) {\";\nint yes(void) {}\n", {"yes 3 3"}},
        Case{"namespace", "namespace tools {\nint f(void) {}\n}\n", {"f 2 2"}},
        Case{"unterminated comment", "int f(void) {}\n/* never closed\nint g(void) {}\n", {"f 1 1"}},
        Case{"unterminated string", "char *s = \"abc\nint f(void) {}\n", {"f 2 2"}}));

TEST(CRecogniser, FillsTheEntryFieldsOfAOneLineDefinition) {
  auto scan = Scan("\n\nint f(int a) { return a; }\n");
  ASSERT_EQ(scan.functions.size(), 1u);
  const auto& f = scan.functions[0];
  // headLine and endLineNumber count from 1, whereas startLine, bodyLine and endLine below count
  // from 0.
  EXPECT_EQ(f.headLine, 3);
  EXPECT_EQ(f.endLineNumber, 3);
  EXPECT_EQ(f.startLine, 2);
  EXPECT_EQ(f.bodyLine, 2);
  EXPECT_EQ(f.endLine, 2);
  EXPECT_EQ(f.bodyIndex, 2);  // one less than the line number
  EXPECT_EQ(f.startColumn, 1);  // just past the "i" of "int"
  EXPECT_EQ(f.hash, ShortHash("f"));
}

TEST(CRecogniser, StartIsTheFirstCharacterOfTheReturnType) {
  // The stray brace on the first line must not become part of the head. The return type, the name
  // and the opening brace are on separate lines, so each field has a value of its own.
  auto scan = Scan("}\n  static unsigned long\n  count_items(int n)\n{\n}\n");
  ASSERT_EQ(scan.functions.size(), 1u);
  EXPECT_EQ(scan.functions[0].startLine, 1);
  // The "s" of "static" is at offset 2 and the column is one past it, hence 3.
  EXPECT_EQ(scan.functions[0].startColumn, 3);
  EXPECT_EQ(scan.functions[0].headLine, 3);
  // Counted from 0, so this is the fourth line, where the opening brace stands, although headLine
  // has the same value for the line above it.
  EXPECT_EQ(scan.functions[0].bodyLine, 3);
}

TEST(CRecogniser, IndexesLongFilesWithFullLineNumbers) {
  std::string text;
  // Three lines for each function make 300000 lines in all. The last head is at 3 * 99999 + 1 =
  // 299998, far beyond what 16 bits can hold, so a narrowed line number would show.
  for (int i = 0; i < 100000; ++i) text += "int f" + std::to_string(i) + "(void)\n{\n}\n";
  auto scan = Scan(text);
  ASSERT_EQ(scan.functions.size(), 100000u);
  EXPECT_EQ(scan.functions.back().headLine, 299998);
  EXPECT_EQ(scan.functions.back().endLineNumber, 300000);
}

TEST(CRecogniser, SurvivesHostileText) {
  // Nesting this deep would exhaust the stack of a scanner that called itself for each brace.
  std::string deep(200000, '{');
  deep += std::string(200000, '}');
  std::string binary;
  // The factor is odd, so each run of 256 steps yields every byte value once, zero bytes and
  // quotes among them.
  for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  std::string longLine = "int f(" + std::string(100000, 'a') + ") {}\n";
  std::string manyParens = std::string(100000, '(') + "\n" + std::string(100000, ')') + "\n";
  std::string manyIfs;
  // A thousand conditionals are nested with an open brace in each, and the closing braces come
  // only in the #else branches, so state kept for each #if grows to that depth.
  for (int i = 0; i < 1000; ++i) manyIfs += "#if X\n{\n";
  for (int i = 0; i < 1000; ++i) manyIfs += "#else\n}\n#endif\n";
  // The length is given because the literal holds zero bytes, and without it the string would end
  // at the first one and be empty.
  for (const std::string& text : {deep, binary, longLine, manyParens, manyIfs, std::string("\0\0(\0)\0{", 7)}) {
    auto scan = Scan(text);
    for (const auto& f : scan.functions) {
      // What is found in such text is left open. Only the line numbers must stay between 1 and the
      // line count, so that a caller can use them to reach a line.
      EXPECT_GE(f.headLine, 1);
      EXPECT_LE(f.endLineNumber, TextLines(text).LineCount());
    }
  }
  // The long line is odd but valid C, so unlike the other texts it has a definite answer of one
  // function.
  EXPECT_EQ(Summary(Scan(longLine)).size(), 1u);
}

}  // namespace
}  // namespace vexal::analysis
