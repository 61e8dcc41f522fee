// The compiler's messages become lines of the family's diagnostic grammar.
#include <gtest/gtest.h>

#include "toolchain/core/dependency_list.h"
#include "toolchain/core/diagnostics.h"

using namespace vexal::toolchain;

namespace {
std::string Resolve(const std::string& p) { return "C:\\SRC\\" + ToBackslashes(p); }
}  // namespace

TEST(CompilerMessages, BecomeGrammarLines) {
  struct Case {
    const char* message;
    const char* line;
  } cases[] = {
      {"x.c:12: error: 'y' undeclared", "Error C:\\SRC\\x.c: 12 'y' undeclared"},
      {"x.c:7: warning: assignment makes pointer from integer without a cast",
       "Warning C:\\SRC\\x.c: 7 assignment makes pointer from integer without a cast"},
      {"In file included from x.c:2:\ninc/d.h:3: error: ';' expected (got \"}\")",
       "Error C:\\SRC\\inc\\d.h: 3 ';' expected (got \"}\")"},
      {"x.c: error: unrecognized file type", "Error C:\\SRC\\x.c: 0 unrecognized file type"},
      {"tcc: error: undefined symbol '_helper'", "Error C:\\SRC\\MAIN.EXE: 0 undefined symbol '_helper'"},
      // A Windows path with its drive colon: the line number is after the last colon.
      {"c:/src/x.c:40: error: declaration expected", "Error C:\\SRC\\c:\\src\\x.c: 40 declaration expected"},
      // The text itself may hold the word error.
      {"x.c:3: error: #error stop: here", "Error C:\\SRC\\x.c: 3 #error stop: here"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDiagnostic(ReadCompilerMessage(c.message, "C:\\SRC\\MAIN.EXE", Resolve)), c.line)
        << c.message;
  }
}

TEST(CompilerMessages, ErrorAndWarningSeverity) {
  EXPECT_EQ(ReadCompilerMessage("a.c:1: warning: w", "", Resolve).severity, Severity::Warning);
  EXPECT_EQ(ReadCompilerMessage("a.c:1: error: e", "", Resolve).severity, Severity::Error);
  // Something the compiler says without a severity is still an error of the tool.
  Diagnostic d = ReadCompilerMessage("out of memory", "C:\\T.C", Resolve);
  EXPECT_EQ(FormatDiagnostic(d), "Error C:\\T.C: 0 out of memory");
}

TEST(DependencyList, OneAbsoluteHeaderPerLineWithoutRepeatsOrTheSource) {
  std::string list = FormatDependencyList(
      "C:\\SRC\\MAIN.C", {"c:\\src\\main.c", "C:\\SRC\\A.H", "C:/SRC/B.H", "c:\\src\\a.h", "C:\\My Files\\c.h"});
  EXPECT_EQ(list, "C:\\SRC\\A.H\nC:\\SRC\\B.H\nC:\\My\\ Files\\c.h\n");
  EXPECT_EQ(FormatDependencyList("C:\\X.C", {}), "");
}
