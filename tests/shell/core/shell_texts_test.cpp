// Captions, the line status, the shared-block text and the remembered-window lines.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/core/reopen_line.h"
#include "shell/core/shared_text.h"
#include "shell/core/window_titles.h"

namespace vexal {
namespace {

// The functions under test only turn values into text or text into values, so the cases need no
// window and no real shared memory. The titles are built for display, the shared block and the
// prototype are read defensively, and the remembered-window lines go both ways, through
// ParseReopenLine and FormatReopenLine.
TEST(Titles, FrameDocumentAndStatus) {
  EXPECT_EQ(FrameTitle(""), "vexal");
  EXPECT_EQ(FrameTitle("MyProj"), "vexal-myproj");
  EXPECT_EQ(DocumentTitle("C:\\WORK\\SRC\\MAIN.C", "c:\\work", false), "src\\main.c");
  // "C:\WORKS" begins with the letters of "c:\work" but is another folder, so the whole path
  // stays; the prefix must end at a backslash.
  EXPECT_EQ(DocumentTitle("C:\\WORKS\\MAIN.C", "c:\\work\\", true), "c:\\works\\main.c*");
  EXPECT_EQ(DocumentTitle("D:\\A B\\X.C", "C:\\", false), "d:\\a b\\x.c");
  EXPECT_EQ(LineStatusText(12, 0, "", false), "12:1");
  // Columns come in counted from 0 and are shown counted from 1, so 4 reads as 5.
  EXPECT_EQ(LineStatusText(7, 4, "main", true), "main 7:5 *");
}

TEST(SharedBlock, TextIsBoundedByTheMappedBytes) {
  char block[kSharedBlockMapped];
  std::memset(block, 'x', sizeof block);  // a writer that forgot the terminator
  // With no terminator in the block, the given size is what ends the read.
  EXPECT_EQ(ReadSharedText(block, sizeof block).size(), kSharedBlockMapped);
  std::strcpy(block, "C:\\a b\\x.c");
  EXPECT_EQ(ReadSharedText(block, sizeof block), "C:\\a b\\x.c");
  EXPECT_EQ(ReadSharedText(nullptr, 10), "");
}

TEST(SharedBlock, PrototypeNameAndLine) {
  PrototypeRequest p;
  ASSERT_TRUE(ParsePrototype("BOOL CALLBACK FooDlgProc (HWND h, UINT m, WPARAM w, LPARAM l);", p));
  // The name is the last word before the parenthesis, even with a blank between them; the line
  // loses only its semicolon.
  EXPECT_EQ(p.name, "FooDlgProc");
  EXPECT_EQ(p.line, "BOOL CALLBACK FooDlgProc (HWND h, UINT m, WPARAM w, LPARAM l)");
  EXPECT_FALSE(ParsePrototype("no parenthesis;", p));
  EXPECT_FALSE(ParsePrototype("(nameless)", p));
}

TEST(ReopenLines, SignsMarkMinimisedAndMaximised) {
  // The numbers are the line and then left, top, right and bottom. A minus on left means minimised
  // and one on right means maximised; the stored value is positive, so -10 becomes 10.
  auto r = ParseReopenLine("C:\\W\\A.C 120 -10 20 300 400");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->path, "C:\\W\\A.C");
  EXPECT_EQ(r->line, 120);
  EXPECT_TRUE(r->minimised);
  EXPECT_FALSE(r->maximised);
  EXPECT_EQ(r->left, 10);
  auto m = ParseReopenLine("untitled 1 5 6 -7 8");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->maximised);
  EXPECT_EQ(m->right, 7);
  EXPECT_EQ(FormatReopenLine(*m), "untitled 1 5 6 -7 8");
  // The path may hold blanks, so the five numbers are the ones at the end of the line.
  auto blanks = ParseReopenLine("C:\\MY WORK\\A B.C 3 1 2 3 4");
  ASSERT_TRUE(blanks);
  EXPECT_EQ(blanks->path, "C:\\MY WORK\\A B.C");
  EXPECT_EQ(blanks->line, 3);
  EXPECT_TRUE(blanks->hasGeometry);
  auto bare = ParseReopenLine("C:\\X.C 99999999999999999999");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->hasGeometry);
  // Without the full set of numbers the whole text counts as the path, digits included.
  EXPECT_EQ(bare->path, "C:\\X.C 99999999999999999999");
  EXPECT_FALSE(ParseReopenLine("   "));
}

}  // namespace
}  // namespace vexal
