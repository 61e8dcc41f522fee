// Diagnostic lines, the results list and its limits.
#include <gtest/gtest.h>

#include "project/build/diagnostics.h"

namespace vexal::project {
namespace {

// Follows compiler output from raw text to the results list: SplitDiagnostics cuts it into lines
// within limits, ParseDiagnostic finds file, line and message, WrapListLine folds long lines and
// JoinContinuations undoes that, and BuildResultLines adds the closing lines. This folder is the
// one put in front of relative file names.
const std::string kMake = "C:\\WORK\\OCM";

TEST(Diagnostics, LinesOfTheCompilerAndOfToolsGiveFileLineAndText) {
  struct Case {
    std::string line, file;
    int number;
    std::string text;
  } cases[] = {
      {"Error c:\\src\\x.c: 12  undeclared identifier", "C:\\SRC\\X.C", 12, "[12]:undeclared identifier"},
      {"Warning Z:\\w\\warning.c: 4 assignment makes pointer", "Z:\\W\\WARNING.C", 4, "[4]:assignment makes pointer"},
      {"Error ..\\main.c: 3 'y' undeclared", "C:\\WORK\\OCM\\..\\MAIN.C", 3, "[3]:'y' undeclared"},
      {"Error c:\\my dir\\x.c: 7 missing ;", "C:\\MY DIR\\X.C", 7, "[7]:missing ;"},
      {"Error x.c: c:\\real\\y.c: 9 from an include", "C:\\REAL\\Y.C", 9, "[9]:from an include"},
      {"cpp: c:\\a.h: 5 bad directive", "C:\\A.H", 5, "[5]:bad directive"},
      {"x.c(7) : error C2065: 'y' : undeclared", "C:\\WORK\\OCM\\X.C", 7, "error 'y' : undeclared"},
      {"c:\\my dir\\lib.c(30): warning W1: unused", "C:\\MY DIR\\LIB.C", 30, "warning unused"},
      {"Error c:\\x.c: 1234567 six digits are read", "C:\\X.C", 123456, "[123456]:7 six digits are read"},
  };
  // Paths come back in capitals, and "..\main.c" is joined to kMake without resolving the dots.
  // With two paths the later one wins. The parenthesised form loses its code, so "error C2065:
  // 'y'" becomes "error 'y'". At most six digits form the number: 1234567 gives 123456, and the 7
  // stays in the text.
  for (const auto& c : cases) {
    auto d = ParseDiagnostic(c.line, kMake);
    ASSERT_TRUE(d) << c.line;
    EXPECT_EQ(d->file, c.file) << c.line;
    EXPECT_EQ(d->line, c.number) << c.line;
    EXPECT_EQ(d->text, c.text) << c.line;
  }
  for (std::string none : {"Error c:\\x.c: 0 line zero", "make: *** [main.obj] Error 1", "x.c(7): note something",
                           "Compilation + link time:0.5 sec, Return code: 2", "", "error", "x.c() : error",
                           "warning: no newline"})
    EXPECT_FALSE(ParseDiagnostic(none, kMake)) << none;
}

TEST(Diagnostics, TheFileIsReadUpToItsLimits) {
  // The carriage return is stripped and the line starting with "wine:" is dropped.
  auto d = SplitDiagnostics("a\r\nwine: noise from the platform\nb\n");
  EXPECT_EQ(d.lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(d.tooBig);
  // An overlong line is cut at its limit and ends the reading: "next" no longer appears.
  auto longLine = SplitDiagnostics(std::string(5000, 'x') + "\nnext\n");
  EXPECT_TRUE(longLine.tooBig);
  ASSERT_EQ(longLine.lines.size(), 1u);
  EXPECT_EQ(longLine.lines[0].size(), kDiagnosticLineLimit);
  std::string many;
  while (many.size() < 40000) many += std::string(99, 'm') + "\n";
  auto big = SplitDiagnostics(many);
  EXPECT_TRUE(big.tooBig);
  std::size_t total = 0;
  // The 1 stands for the newline that was removed. Input lines are 100 bytes each with it, so the
  // lower bound allows less than two lines of loss below the limit.
  for (auto& l : big.lines) total += l.size() + 1;
  EXPECT_LE(total, kDiagnosticsLimit + 1);
  EXPECT_GT(total, kDiagnosticsLimit - 200);
}

TEST(Diagnostics, LongLinesWrapAndADoubleClickFindsTheWholeMessage) {
  // Plays the width check of the list: 40 characters fit.
  auto fits = [](std::string_view s) { return s.size() <= 40; };
  std::string line = "Error c:\\src\\x.c: 12 a message long enough (to be cut) into several pieces of text";
  auto pieces = WrapListLine(line, fits);
  ASSERT_GT(pieces.size(), 1u);
  for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].rfind(" + ", 0), 0u);
  // The unrelated line ahead puts the message at index 1; joining from each piece must walk back
  // to there and stop before "first".
  std::vector<std::string> list = {"first"};
  list.insert(list.end(), pieces.begin(), pieces.end());
  for (std::size_t i = 1; i < list.size(); ++i) {
    std::size_t first = 0;
    EXPECT_EQ(JoinContinuations(list, i, &first), line) << i;
    EXPECT_EQ(first, 1u);
  }
  EXPECT_EQ(WrapListLine(std::string(60, 'x'), [](std::string_view s) { return s.size() <= 20; }).size(), 1u)
      << "never cut below 30 characters";
}

TEST(Diagnostics, ResultLinesSaySuccessOnlyWhenMakeExitedZero) {
  // The folder is removed from the target name, and 1234 milliseconds round to 1.2 seconds.
  EXPECT_EQ(BuildResultLines(SplitDiagnostics(""), "C:\\W\\two.exe", 1234, 0),
            (std::vector<std::string>{"two.exe built sucessfully. (1.2 sec)."}));
  EXPECT_EQ(BuildResultLines(SplitDiagnostics(""), "two.exe", 500, 2),
            (std::vector<std::string>{MakeFailedLine(2), "Compilation + link time:0.5 sec, Return code: 2"}));
  EXPECT_EQ(BuildResultLines(SplitDiagnostics("Warning a.c: 1 w\n"), "two.exe", 15000, 0),
            (std::vector<std::string>{"Warning a.c: 1 w", "Compilation + link time:15.0 sec, Return code: 0"}));
}

}  // namespace
}  // namespace vexal::project
