// Bookmarks and breakpoint marks follow their lines and go with them; completion candidates.
#include <gtest/gtest.h>

#include "editor/input/bookmarks.h"
#include "editor/input/completion.h"
#include "editor/input/input_fixture.h"

namespace vexal::testing {
namespace {

class Marks : public InputFixture {};

TEST_F(Marks, BookmarksWrapAndGoWithTheirLine) {
  Document& doc = Open("C:\\T.TXT", "a\nb\nc");
  Bookmarks marks;
  EXPECT_EQ(marks.Next(), nullptr);
  Dot(1, 0);
  marks.Set(editor);
  Dot(3, 0);
  marks.Set(editor);
  EXPECT_EQ(marks.current()->line->line(), doc.LineAt(3));
  EXPECT_EQ(marks.Next()->line->line(), doc.LineAt(1));  // the last goes on to the first
  EXPECT_EQ(marks.Next()->line->line(), doc.LineAt(3));
  Dot(1, 0);
  editor.SplitLine();  // a new line above: the bookmark stays on "a"
  EXPECT_EQ(marks.List().back()->line->line()->View(), "a");
  editor.FreeLine(doc.LineAt(2));
  EXPECT_EQ(marks.List().size(), 1u);
  marks.RemoveView(&editor.view());
  EXPECT_TRUE(marks.Empty());
}

TEST_F(Marks, BreakpointToggleLeavesTheOthers) {
  Document& doc = Open("C:\\T.C", "a\nb\nc");
  BreakpointMarks bps;
  Dot(1, 0);
  EXPECT_TRUE(bps.Toggle(editor));
  Dot(3, 0);
  EXPECT_TRUE(bps.Toggle(editor));
  EXPECT_TRUE(doc.LineAt(3)->flags & kLineBreakpoint);
  EXPECT_FALSE(bps.Toggle(editor));
  EXPECT_FALSE(doc.LineAt(3)->flags & kLineBreakpoint);
  ASSERT_EQ(bps.size(), 1u);
  Dot(1, 0);
  editor.SplitLine();
  EXPECT_EQ(bps.List().front().second, 2u);  // the mark moved with its line
}

TEST_F(Marks, CompletionOffersTheDocumentsNames) {
  Open("C:\\T.C", "int counter, count2, cost;\nco");
  Dot(2, 2);
  auto names = CompletionCandidates(editor, "co");
  EXPECT_EQ(names, (std::vector<std::string>{"cost", "count2", "counter"}));
  EXPECT_EQ(CompleteWord(editor, "counter"), "unter");
  EXPECT_EQ(Lines(editor.document())[1], "counter");
}

}  // namespace
}  // namespace vexal::testing
