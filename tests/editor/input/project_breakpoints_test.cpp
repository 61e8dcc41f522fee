// The breakpoint marks as the open project keeps them: a stored list waits for its files, goes
// onto their lines when they are read, follows the edits, and comes back with the lines where the
// marks are now, also after the file's window has gone.
#include <gtest/gtest.h>

#include "editor/input/bookmarks.h"
#include "editor/input/input_fixture.h"

namespace vexal::testing {
namespace {

using Stored = BreakpointMarks::Stored;

class ProjectBreakpoints : public InputFixture {};

TEST_F(ProjectBreakpoints, StoredEntriesWaitForTheirFileAndGoOntoTheirLines) {
  BreakpointMarks bps;
  bps.Load({{"C:\\A.C", 2}, {"C:\\B.C", 3}, {"C:\\A.C", 9}});
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 2}, {"C:\\B.C", 3}, {"C:\\A.C", 9}}));  // the stored order
  Document& a = Open("C:\\A.C", "one\ntwo\nthree");
  bps.AttachTo(a);
  EXPECT_FALSE(a.LineAt(1)->flags & kLineBreakpoint);
  EXPECT_TRUE(a.LineAt(2)->flags & kLineBreakpoint);
  EXPECT_FALSE(a.LineAt(3)->flags & kLineBreakpoint);  // B.C's line 3 is not A.C's
  // Line 9 lies beyond the text: the entry stays as it was stored.
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 2}, {"C:\\B.C", 3}, {"C:\\A.C", 9}}));
}

TEST_F(ProjectBreakpoints, NamesCompareWithoutCase) {
  BreakpointMarks bps;
  bps.Load({{"c:\\src\\main.c", 1}});
  Document& doc = Open("C:\\SRC\\MAIN.C", "x\ny");
  bps.AttachTo(doc);
  EXPECT_TRUE(doc.LineAt(1)->flags & kLineBreakpoint);
}

TEST_F(ProjectBreakpoints, EditsMoveTheMarkAndTheClosedFileKeepsWhereItWent) {
  BreakpointMarks bps;
  bps.Load({{"C:\\A.C", 2}});
  Document& doc = Open("C:\\A.C", "one\ntwo\nthree");
  bps.AttachTo(doc);
  Dot(1, 0);
  editor.SplitLine();
  editor.SplitLine();  // two new lines above "two"
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 4}}));
  bps.Forget(doc);  // the window closes
  EditView& view = editor.view();
  editor.MakeViewCurrent(editor.hiddenView());
  ASSERT_TRUE(editor.DeleteView(view));
  ASSERT_TRUE(editor.FreeDocument(doc));
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 4}}));  // read back after the window went
  Document& again = Open("C:\\A.C", "one\n\n\ntwo\nthree");
  bps.AttachTo(again);
  EXPECT_TRUE(again.LineAt(4)->flags & kLineBreakpoint);
}

TEST_F(ProjectBreakpoints, ADeletedLineTakesItsBreakpointAlong) {
  BreakpointMarks bps;
  bps.Load({{"C:\\A.C", 2}, {"C:\\A.C", 3}});
  Document& doc = Open("C:\\A.C", "one\ntwo\nthree");
  bps.AttachTo(doc);
  editor.FreeLine(doc.LineAt(2));
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 2}}));  // "three" moved up
  EXPECT_EQ(bps.size(), 1u);
}

TEST_F(ProjectBreakpoints, ToggleTakesALoadedEntryOffAndClearDropsTheMarks) {
  BreakpointMarks bps;
  bps.Load({{"C:\\A.C", 2}, {"C:\\B.C", 1}});
  Document& doc = Open("C:\\A.C", "one\ntwo\nthree");
  bps.AttachTo(doc);
  Dot(2, 0);
  EXPECT_FALSE(bps.Toggle(editor));  // the stored breakpoint is the one there
  EXPECT_FALSE(doc.LineAt(2)->flags & kLineBreakpoint);
  EXPECT_EQ(bps.List(), (Stored{{"C:\\B.C", 1}}));
  Dot(3, 0);
  EXPECT_TRUE(bps.Toggle(editor));
  bps.Clear();
  EXPECT_FALSE(doc.LineAt(3)->flags & kLineBreakpoint);
  EXPECT_EQ(bps.size(), 0u);
  // A second load replaces, it does not add.
  bps.Load({{"C:\\A.C", 1}});
  bps.Load({{"C:\\A.C", 3}});
  EXPECT_EQ(bps.List(), (Stored{{"C:\\A.C", 3}}));
}

}  // namespace
}  // namespace vexal::testing
