// Fortran, Pascal, the pattern recogniser (assembly and the settings' languages) and Eiffel.
#include <gtest/gtest.h>

#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "scan_test_util.h"

namespace vexal::analysis {
namespace {

using test::Summary;
using Names = std::vector<std::string>;

// Feeds short sources in several languages to FindFunctions and compares the functions found,
// written by Summary as name, head line and end line counted from one. ScanAs looks the language
// up in a shared list and scans the text with it; the tests that define their own language build a
// separate list, because Apply changes the list and the shared one is const. Problems in a source
// or a pattern come back as messages beside the functions, not as exceptions.
const LanguageList& Languages() {
  static const LanguageList list;
  return list;
}

// The language must be one the list holds, since the result of Find is dereferenced directly. The
// text object is a temporary that is gone on return, so the scan has to own its names and
// messages. The file name matters where a message quotes it.
FunctionScan ScanAs(const char* language, const std::string& text, const char* name = "FILE.X") {
  return FindFunctions(TextLines(text, name), *Languages().Find(language));
}

TEST(Fortran, FindsProgramsAndSubroutinesAsWritten) {
  auto scan = ScanAs("Fortran",
                     "C     SUBROUTINE NOT(A)\n"
                     "      program main\n"
                     "      x = legend + 1\n"
                     "      end\n"
                     "      SUBROUTINE SOLVE(A,N)\n"
                     "      IF (N .GT. 0) CALL X\n"
                     "      ENDIF\n"
                     "      END SUBROUTINE SOLVE\n"
                     "\tsubroutine open\n");
  EXPECT_EQ(Summary(scan), (Names{"main 2 4", "SOLVE 5 8", "open 9 9"}));
  // The column is that of the name, counted from zero: six blanks, ten letters of SUBROUTINE and
  // one blank put SOLVE at 17.
  EXPECT_EQ(scan.functions[1].startColumn, 17);
}

TEST(Fortran, BlockEndsDoNotEndTheRoutine) {
  auto scan = ScanAs("Fortran",
                     "      SUBROUTINE LOOP(N)\n"
                     "      DO 10 I = 1, N\n"
                     "      IF (I .GT. 2) THEN\n"
                     "      X = I\n"
                     "      END IF\n"
                     "      END DO\n"
                     "      end select\n"
                     "      END\n"
                     "      PROGRAM NEXT\n"
                     "      END PROGRAM NEXT\n");
  EXPECT_EQ(Summary(scan), (Names{"LOOP 1 8", "NEXT 9 10"}));
}

TEST(Pascal, FindsRoutinesAfterProgramOrImplementation) {
  auto scan = ScanAs("Pascal",
                     "unit Stack;\n"
                     "interface\n"
                     "procedure Push(x: integer);\n"
                     "implementation\n"
                     "procedure Helper; external 'lib';\n"
                     "procedure Later; forward;\n"
                     "{ procedure InComment; }\n"
                     "procedure TStack.Push(x: integer);\n"
                     "type R = record a: integer; case b: boolean of true: (c: integer); end;\n"
                     "var s: string = 'begin';\n"
                     "begin\n"
                     "  case x of 1: begin end; end;\n"
                     "end;\n"
                     "FUNCTION Top: integer;\n"
                     "  procedure Inner;\n"
                     "  begin\n"
                     "  end;\n"
                     "BEGIN\n"
                     "  Top := 1;\n"
                     "END;\n");
  EXPECT_EQ(Summary(scan), (Names{"TStack.Push 8 13", "Top 14 20", "Inner 15 17"}));
  EXPECT_EQ(scan.functions[0].bodyLine, 12);
}

TEST(Assembly, PatternRecogniserPairsProcAndEndp) {
  auto scan = ScanAs("Assembly",
                     "; main PROC near\n"
                     "main PROC near\n"
                     "  ret ; helper ENDP x\n"
                     "main ENDP \n"
                     "Helper proc far\n"
                     "Helper endp \n",
                     "BOOT.ASM");
  EXPECT_EQ(Summary(scan), (Names{"main 2 4", "Helper 5 6"}));
  EXPECT_TRUE(scan.messages.empty());
  EXPECT_EQ(scan.functions[0].bodyIndex, 2);
  EXPECT_EQ(scan.functions[0].startColumn, 0);
}

TEST(Assembly, ProcAndEndpAtTheEndOfTheLineAndNamesWithUnderscores) {
  auto scan = ScanAs("Assembly",
                     "main PROC\n"
                     "  ret\n"
                     "main ENDP\n"
                     "_start_up PROC ; entry\n"
                     "_start_up ENDP\n"
                     "bad PROCESS\n"
                     "bad ENDPX\n",
                     "BOOT.ASM");
  // PROC and ENDP must end as words: PROCESS and ENDPX open and close nothing.
  EXPECT_EQ(Summary(scan), (Names{"main 1 3", "_start_up 4 5"}));
  EXPECT_TRUE(scan.messages.empty());
}

TEST(Assembly, ReportsAnOpenFunctionAtTheEnd) {
  auto scan = ScanAs("Assembly", "main PROC near\n  ret\n", "BOOT.ASM");
  // The open function is still listed, ending at the last line, so a caller gets both the entry
  // and the message.
  EXPECT_EQ(Summary(scan), (Names{"main 1 2"}));
  EXPECT_EQ(scan.messages, (Names{"BOOT.ASM: open function definition"}));
}

TEST(PatternRecogniser, WithoutEndPatternEachFunctionEndsBeforeTheNext) {
  LanguageList list;
  LanguageRecord r;
  r.name = "Basic";
  r.extensions = "BAS";
  r.startPattern = "^SUB[ \t]";
  r.commentChars = "'";
  r.flags = 4;
  auto& basic = list.Apply(r);
  auto scan = FindFunctions(TextLines("sub First()\n' SUB Hidden\nx = 1\nSub Second\ny\n"), basic);
  // Matching ignores case, the name is shown as written.
  EXPECT_EQ(Summary(scan), (Names{"sub 1 3", "Sub 4 5"}));
}

TEST(PatternRecogniser, ABadPatternIsReported) {
  LanguageList list;
  LanguageRecord r;
  r.name = "Broken";
  r.startPattern = "(";
  auto scan = FindFunctions(TextLines("(\n"), list.Apply(r));
  // The text holds the same character as the pattern, yet nothing is matched: a pattern that
  // cannot be compiled yields its error message and no functions.
  EXPECT_TRUE(scan.functions.empty());
  EXPECT_EQ(scan.messages, (Names{"Mismatched ()"}));
}

TEST(Eiffel, FindsNothing) {
  // The language is known to the list, so this is an empty result for a class with a feature in
  // it, not a failed lookup.
  EXPECT_TRUE(ScanAs("eiffel", "class A feature f is do end end\n").functions.empty());
}

}  // namespace
}  // namespace vexal::analysis
