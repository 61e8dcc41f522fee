// Declaration analysis on the shapes C code takes: locals with their uses, parameters of modern
// and old-style heads and pointers to functions, globals through includes, and prototypes.
#include "analysis/declarations/declarations.h"

#include <gtest/gtest.h>

#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

// Turns a list of declarators into one string, "name: words; " for each, so that a whole result is
// compared at once. An empty list gives an empty string.
std::string Describe(const std::vector<Declarator>& ds) {
  std::string out;
  for (const auto& d : ds) {
    out += d.name + ":";
    for (const auto& w : d.words) out += " " + w;
    out += "; ";
  }
  return out;
}

// Splits a text and finds its functions. The declaration calls need both, since an entry of
// functions is always passed together with the lines it was found in.
struct Parsed {
  explicit Parsed(const std::string& text) : lines(text) { functions = FindCFunctions(lines).functions; }
  TextLines lines;
  std::vector<FunctionEntry> functions;
};

// One row of a table test; what is printed on failure to tell which row it was.
struct DeclCase {
  const char* what;
  const char* text;
  const char* expected;
};

TEST(Declarations, LocalsOfABody) {
  // Each declarator repeats the full type, even when several share one declaration. Initial values
  // are left out, and so are array sizes: "int m[3][4]" is described as "int m [ ] [ ]".
  const DeclCase cases[] = {
      {"several names share their type", "void f(void)\n{\n  int a, b = 2, c;\n}\n", "a: int a; b: int b; c: int c; "},
      {"a type name and a pointer", "void f(void)\n{\n  FILE *fp;\n  struct node *p;\n}\n",
       "fp: FILE * fp; p: struct node * p; "},
      {"float", "void f(void)\n{\n  float x;\n}\n", "x: float x; "},
      {"a cast opens no declaration", "void f(void)\n{\n  int n;\n  n = (char *)p - q;\n}\n", "n: int n; "},
      {"qualifiers are kept", "void f(void)\n{\n  const char *s;\n  volatile int v;\n}\n",
       "s: const char * s; v: volatile int v; "},
      {"an array of arrays is one declarator", "void f(void)\n{\n  int m[3][4];\n  char buf[80];\n}\n",
       "m: int m [ ] [ ]; buf: char buf [ ]; "},
      {"strings and comments hide nothing", "void f(void)\n{\n  /* int hidden; */ int shown; // int not\n  puts(\"int no;\");\n}\n",
       "shown: int shown; "},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    // Stops the test if the scanner did not find the single function, since the next line takes
    // element 0.
    ASSERT_EQ(p.functions.size(), 1u) << c.what;
    EXPECT_EQ(Describe(FindLocals(p.lines, p.functions[0])), c.expected) << c.what;
  }
}

TEST(Declarations, UsesOfLocalsButNotOfMembers) {
  Parsed p("int f(void)\n{\n  int count, other;\n  count = 1;\n  x.count = 1;\n  q->count = 2;\n  count += count;\n  return count;\n}\n");
  auto locals = FindLocals(p.lines, p.functions[0]);
  ASSERT_EQ(locals.size(), 2u) << Describe(locals);
  // One use in "count = 1", two in "count += count" and one in the return. The declaration and the
  // members x.count and q->count add nothing.
  EXPECT_EQ(locals[0].uses, 4);
  EXPECT_TRUE(locals[0].flags & kDeclaratorUsed);
  // A local that is never used stays in the list with a count of 0 and without the flag.
  EXPECT_EQ(locals[1].uses, 0);
  EXPECT_FALSE(locals[1].flags & kDeclaratorUsed);
}

TEST(Declarations, ParametersOfHeads) {
  // The first declarator is the function itself with its return type, followed by the parameters.
  // With neither type nor parameters, as in f(void), nothing is left. In an old-style head a name
  // without a declaration, like a, becomes int.
  const DeclCase cases[] = {
      {"a modern head", "int add(int a, char *b) {\n  return a;\n}\n", "add: int add; a: int a; b: char * b; "},
      {"an old-style head in the order of the names", "int f(a, b) int b; {\n  return b;\n}\n",
       "f: int f; a: int a; b: int b; "},
      {"an old-style head with typed names", "long g(s, n)\nchar *s;\nint n;\n{\n  return n;\n}\n",
       "g: long g; s: char * s; n: int n; "},
      {"a pointer to a function", "void g(int (*cb)(int, char *), long n)\n{\n}\n",
       "g: void g; cb: int (* cb ) (int, char *); n: long n; "},
      {"no return type and void", "f(void)\n{\n}\n", ""},
      {"a static function", "static void h(void)\n{\n}\n", "h: static void h; "},
      {"const is kept", "size_t len(const char *s)\n{\n  return 0;\n}\n", "len: size_t len; s: const char * s; "},
  };
  for (const auto& c : cases) {
    Parsed p(c.text);
    ASSERT_EQ(p.functions.size(), 1u) << c.what;
    EXPECT_EQ(Describe(FindParameters(p.lines, p.functions[0])), c.expected) << c.what;
  }
}

TEST(Declarations, AParameterListTooLongIsReported) {
  // The 61 parameters belong to the function pointer cb, so the excess lies within a single
  // parameter of g.
  std::string text = "void g(int (*cb)(";
  for (int i = 0; i < 60; ++i) text += "int a" + std::to_string(i) + ", ";
  text += "int z), long n)\n{\n}\n";
  Parsed p(text);
  ASSERT_EQ(p.functions.size(), 1u);
  std::vector<std::string> errors;
  (void)FindParameters(p.lines, p.functions[0], [&](const std::string& e) { errors.push_back(e); });
  // Exactly one report, not one for each parameter beyond the limit.
  ASSERT_EQ(errors.size(), 1u);
  // Only the beginning is compared; the source line that follows in the message is left open.
  EXPECT_EQ(errors[0].rfind("Incorrect parameter declaration or declaration too complicated at function g\nLine: ", 0), 0u);
}

TEST(Declarations, GlobalsOfAFileAndItsQuotedIncludes) {
  Parsed p("#include \"defs.h\"\n#include <stdio.h>\nint gg, hh[10];\nstatic char *name = \"x\";\nint x;\ntypedef struct { int inner; } T;\n"
           "int f(int a)\n{\n  int local;\n  return a;\n}\nT table;\n");
  int asked = 0;
  // Stands in for reading files: called with the name and whether it stood in quotes, it returns
  // nullopt for a file that is not to be followed. defs.h includes itself, which would go on for
  // ever without a check for files already read.
  IncludeReader includes = [&](const std::string& name, bool quoted) -> std::optional<IncludedFile> {
    ++asked;
    if (!quoted || name != "defs.h") return std::nullopt;
    return IncludedFile{"/inc/defs.h", TextLines("extern int shared;\n#include \"defs.h\"\n")};
  };
  auto globals = FindGlobals(p.lines, "/src/main.c", p.functions, includes);
  std::string names;
  for (const auto& g : globals) names += g.name + "@" + g.path + ":" + std::to_string(g.lineNumber) + " ";
  EXPECT_EQ(names, "shared@/inc/defs.h:1 gg@/src/main.c:3 hh@/src/main.c:3 name@/src/main.c:4 table@/src/main.c:12 ");
  EXPECT_EQ(asked, 3);  // defs.h, its own include of itself (read once), stdio.h
  // gg and hh share one declaration, and the entry holds that whole text.
  EXPECT_EQ(globals[1].declaration, "int gg, hh[10];");
  EXPECT_EQ(globals[2].column, 11);  // just after the "[" that follows hh
  // A one-character name (x) is not listed.
  // Without the includes followed, the header's global is not there.
  EXPECT_EQ(FindGlobals(p.lines, "/src/main.c", p.functions).front().name, "gg");
}

TEST(Declarations, PrototypeHeader) {
  Parsed p("int add(int a, char *b) {\n  return a;\n}\nstatic void f(void)\n{\n}\nf2(void)\n{\n}\n");
  // The source path is put in lower case for the heading. The guard uses only the file name of the
  // header, with "-" turned into "_" as a macro name requires. f2 has no return type and gets no
  // prototype.
  const auto header = PrototypeHeader(p.lines, p.functions, "C:\\SRC\\ADD.C", "C:\\inc\\my-add.h", "2026.12.18.10.5.0", {});
  EXPECT_EQ(header,
            "/* Prototypes for c:\\src\\add.c. Generated  2026.12.18.10.5.0 */\n\n"
            "#ifndef _Tmy_add_H_ID_\n#define _Tmy_add_H_ID_\n"
            "int add (int a ,char * b );\n"
            "static void f (void);\n"
            "#endif\n");
  PrototypeOptions noStatic;
  // Drops static functions, which cannot be called from another source file that includes the
  // header.
  noStatic.ignoreStatic = true;
  EXPECT_EQ(PrototypeHeader(p.lines, p.functions, "a.c", "a.h", "d", noStatic).find("static"), std::string::npos);
}

TEST(Declarations, NamesWithAPrefixAndVariablesOfAType) {
  // Mixes macros, a global, a parameter and locals, with names in both cases. buf_x appears only
  // as an argument of a call, so it must not be offered.
  Parsed p("#include \"defs.h\"\n#define BUF_SIZE 10\nFILE *buf_in;\nint f(FILE *fp, int n)\n{\n  FILE *buf_out = fp;\n"
           "  int buffer;\n  return g(buf_x);\n}\n");
  IncludeReader includes = [](const std::string& name, bool) -> std::optional<IncludedFile> {
    if (name != "defs.h") return std::nullopt;
    return IncludedFile{"/inc/defs.h", TextLines("#define BUF_MAX 4\nextern int bufcount;\n")};
  };
  // Newest first; "buf" itself and words inside parentheses are left out.
  EXPECT_EQ(NamesWithPrefix(p.lines, "/s/a.c", "buf", includes),
            (std::vector<std::string>{"buffer", "buf_out", "buf_in", "bufcount"}));
  // The prefix is matched with its case, so "BUF" finds the two macros and none of the variables.
  EXPECT_EQ(NamesWithPrefix(p.lines, "/s/a.c", "BUF", includes), (std::vector<std::string>{"BUF_SIZE", "BUF_MAX"}));

  auto typed = VariablesOfType(p.lines, "/s/a.c", p.functions, "FILE", includes);
  std::string names;
  for (const auto& v : typed) names += v.name + (v.global ? "(global) " : "(f" + std::to_string(v.function) + ") ");
  // The parameter fp and the local buf_out come with function index 0, the global after them. n
  // and buffer are int and are left out.
  EXPECT_EQ(names, "fp(f0) buf_out(f0) buf_in(global) ");
}

TEST(Declarations, DeclarationKeywordsByList) {
  for (const char* k : {"auto", "char", "double", "extern", "float", "int", "long", "register", "short", "static",
                        "struct", "typedef", "union", "unsigned", "void"})
    EXPECT_TRUE(IsDeclarationKeyword(k, false)) << k;
  // const and enum are refused too, although C allows both at the start of a declaration.
  for (const char* k : {"if", "return", "const", "enum", "sizeof", "case"}) EXPECT_FALSE(IsDeclarationKeyword(k, false)) << k;
  // The second argument widens the test: sizeof and signal are refused without it and accepted
  // with it.
  EXPECT_TRUE(IsDeclarationKeyword("sizeof", true));
  // Keywords a user added: by their first letters.
  EXPECT_TRUE(IsDeclarationKeyword("uint32", false));
  EXPECT_FALSE(IsDeclarationKeyword("within", false));
  // No C keyword, yet accepted by its first letters, as uint32 is.
  EXPECT_TRUE(IsDeclarationKeyword("external", false));
  EXPECT_FALSE(IsDeclarationKeyword("signal", false));
  EXPECT_TRUE(IsDeclarationKeyword("signal", true));
}

}  // namespace
}  // namespace vexal::analysis
