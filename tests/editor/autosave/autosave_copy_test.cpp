// Copy names (one per document, readable), the header line and reading a copy back.
#include <gtest/gtest.h>

#include "editor/autosave/autosave_copy.h"
#include "editor/text/document.h"
#include "editor/text/text_fixture.h"

namespace vexal {
namespace {

TEST(AutosaveCopy, FolderIsUnderTheCompilerRoot) {
  EXPECT_EQ(AutosaveFolder("C:\\ocm"), "C:\\ocm\\vexalautosave");
  // A root that already ends in a backslash does not get a second one.
  EXPECT_EQ(AutosaveFolder("C:\\ocm\\"), "C:\\ocm\\vexalautosave");
}

// A copy's name is the file name in lower case, a tilde and eight characters that depend on the
// whole path. That keeps APP and LIB apart, while the same path in another case gives the same
// name.
TEST(AutosaveCopy, NamesAreReadableAndDifferForEqualNamesInOtherFolders) {
  const std::string a = CopyFileName("C:\\WORK\\APP\\MAIN.C");
  const std::string b = CopyFileName("C:\\WORK\\LIB\\MAIN.C");
  EXPECT_EQ(a.rfind("main.c~", 0), 0u) << a;
  EXPECT_EQ(a.size(), std::string("main.c~").size() + 8);
  EXPECT_NE(a, b);
  EXPECT_EQ(a, CopyFileName("c:\\work\\app\\main.c")) << "paths compare without case";
}

class AutosaveCopyText : public testing::TextFixture {};

TEST_F(AutosaveCopyText, CopyHoldsHeaderAndEveryLineWithCrLf) {
  // Blanks at a line's end and empty lines must come through unchanged.
  Document& doc = Open("C:\\My Files\\a.c", "int x;  \r\n\r\nint y;\r\n");
  // The parts of the time are written without leading zeros, so this ends in 9.5.7.
  const LocalTime t{2026, 12, 18, 9, 5, 7};
  EXPECT_EQ(BuildCopy(doc, doc.name(), t),
            "Autosaved C:\\My Files\\a.c 2026.12.18.9.5.7\r\nint x;  \r\n\r\nint y;\r\n");
}

TEST(AutosaveCopy, HeaderGivesPathsWithBlanksWhole) {
  struct Case { const char* bytes; const char* path; const char* date; const char* text; };
  // The date is split off at the last blank, and only if it looks like one: in the last row B.C
  // stays part of the path and the date is empty. A bare line feed also ends a line, and just the
  // final line end is dropped, so x followed by two line feeds keeps one.
  for (const Case c : {Case{"Autosaved C:\\My Files\\a b.c 2026.1.2.3.4.5\r\nx\r\ny\r\n", "C:\\My Files\\a b.c",
                            "2026.1.2.3.4.5", "x\ny"},
                       Case{"Autosaved C:\\A.C 2026.1.2.3.4.5\r\n", "C:\\A.C", "2026.1.2.3.4.5", ""},
                       Case{"Autosaved C:\\A.C 2026.1.2.3.4.5\nx\n\n", "C:\\A.C", "2026.1.2.3.4.5", "x\n"},
                       Case{"Autosaved C:\\A B.C\r\nz\r\n", "C:\\A B.C", "", "z"}}) {
    auto copy = ParseCopy(c.bytes);
    ASSERT_TRUE(copy) << c.bytes;
    EXPECT_EQ(copy->path, c.path);
    EXPECT_EQ(copy->date, c.date);
    EXPECT_EQ(copy->text, c.text) << "the header line never reaches the text";
  }
}

TEST(AutosaveCopy, FilesWithoutTheHeaderAreNoCopies) {
  // The header needs the exact word with its capital letter, a blank and a path that is not empty.
  for (const char* bytes : {"", "hello\r\n", "Autosaved\r\n", "Autosaved \r\n", "autosaved C:\\A.C 1.2.3.4.5.6\r\n"})
    EXPECT_FALSE(ParseCopy(bytes)) << bytes;
}

}  // namespace
}  // namespace vexal
