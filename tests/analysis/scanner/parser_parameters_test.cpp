// The parser parameters: the two include bits the dialog edits, and the include path it shows.
#include <gtest/gtest.h>

#include "analysis/scanner/parser_parameters.h"

namespace vexal::analysis {
namespace {

// Checks the conversions between stored parser settings and what the dialog handles: two flags
// packed into an integer, the choice of include path, and that path split into lines. Bit 1 stands
// for following quoted includes and bit 2 for angled ones.
TEST(ParserParameters, EditsOnlyTheTwoIncludeBits) {
  struct Case {
    std::int32_t before;
    bool quoted, angled;
    std::int32_t after;
  };
  // The other bits must survive: 0x105 loses bit 1 and gains bit 2, giving 0x106, and -1 with both
  // cleared gives -4.
  for (const Case& c : {Case{1, false, true, 2}, Case{0, true, true, 3}, Case{3, false, false, 0},
                        Case{0x105, false, true, 0x106}, Case{-1, false, false, -4}}) {
    EXPECT_EQ(WithParserParameters(c.before, {c.quoted, c.angled}), c.after) << c.before;
    const auto read = ParserParametersOf(c.after);
    EXPECT_EQ(read.followQuoted, c.quoted) << c.before;
    EXPECT_EQ(read.followAngled, c.angled) << c.before;
  }
}

TEST(ParserParameters, TheProjectsFoldersComeBeforeTheCompilersPath) {
  const std::string family = "C:\\OCM\\INCLUDE";
  // A project path replaces the family path outright; the two are never joined. An absent or empty
  // value, or one made of separators alone, falls back to the family path.
  EXPECT_EQ(ScannerIncludePath(std::nullopt, family), family);
  EXPECT_EQ(ScannerIncludePath(std::string(), family), family);
  EXPECT_EQ(ScannerIncludePath(std::string(" ;,"), family), " ;,");  // a blank is a folder name
  EXPECT_EQ(ScannerIncludePath(std::string(";,"), family), family);
  EXPECT_EQ(ScannerIncludePath(std::string("D:\\INC;E:\\X"), family), "D:\\INC;E:\\X");
}

TEST(ParserParameters, ShowsOneFolderALine) {
  EXPECT_EQ(IncludePathLines("C:\\A;D:\\B,E:\\C"), "C:\\A\r\nD:\\B\r\nE:\\C");
  // Empty parts are dropped, so stray separators leave no blank lines and no line break at the
  // end.
  EXPECT_EQ(IncludePathLines(";;C:\\A;"), "C:\\A");
  EXPECT_EQ(IncludePathLines(""), "");
}

}  // namespace
}  // namespace vexal::analysis
