// Searching documents from the dot: directions, wrap, the scope of one function, the windows
// in turn, repeated searches moving on, and malformed expressions.
#include <gtest/gtest.h>

#include "search_fixture.h"

namespace vexal::testing {
namespace {

using namespace vexal::search;

class Searching : public SearchFixture {};

TEST_F(Searching, ForwardAndBackwardRepeatsMoveFromMatchToMatch) {
  Open("A.C", "int count;\ncount = 1;\nx = count + counter;\n");
  EXPECT_EQ(Find("count", kFindForwards), "1:4+5");
  EXPECT_EQ(Find("count", kFindForwards), "2:0+5");
  EXPECT_EQ(Find("count", kFindForwards), "3:4+5");
  EXPECT_EQ(Find("count", kFindForwards), "3:12+5");
  EXPECT_EQ(Find("count", kFindForwards), "not found");
  // The selection stays as it was when nothing more is found.
  EXPECT_EQ(Selection(), "3:12+5");
  EXPECT_EQ(Find("count", kFindBackwards, true), "3:4+5");
  EXPECT_EQ(Find("count", kFindBackwards, true), "2:0+5");
}

TEST_F(Searching, BackwardsFromTheMiddleOfALineFindsThePreviousOccurrenceOnIt) {
  Open("A.C", "ab ab ab\n");
  Dot(1, 7);
  EXPECT_EQ(Find("ab", kFindBackwards, true), "1:3+2");
}

TEST_F(Searching, WrapGoesAroundOnceAndStopsAtTheStart) {
  Open("A.C", "alpha\nbeta\ngamma alpha\ndelta\n");
  Dot(4, 2);
  EXPECT_EQ(Find("alpha", kFindForwards), "not found");
  EXPECT_EQ(Find("alpha", kFindForwards | kFindWrap), "1:0+5");
  Dot(2, 0);
  EXPECT_EQ(Find("alpha", kFindBackwards | kFindWrap, true), "1:0+5");
  Dot(1, 0);
  EXPECT_EQ(Find("alpha", kFindBackwards | kFindWrap, true), "3:6+5");
  // No occurrence at all: one time around and no more.
  EXPECT_EQ(Find("omega", kFindForwards | kFindWrap), "not found");
  EXPECT_EQ(Find("omega", kFindBackwards | kFindWrap, true), "not found");
  // The only occurrence is the one at the start, found once around.
  Dot(3, 8);
  EXPECT_EQ(Find("lph", kFindForwards | kFindWrap), "1:1+3");
}

TEST_F(Searching, PatternsFindThePreprocessorLineAndTheLastLine) {
  Open("A.C", "int a;\n  #include <x.h>\n#define Y\nlast one\n");
  EXPECT_EQ(Find("^ *#", kFindRegex), "2:0+3");
  EXPECT_EQ(Find("^ *#", kFindRegex), "3:0+1");
  Dot(1, 0);
  EXPECT_EQ(Find("one$", kFindRegex), "4:5+3");
  EXPECT_EQ(Find("((a)", kFindRegex), "Mismatched ()");
  EXPECT_EQ(Find("(((((((((((a)))))))))))", kFindRegex), "Too many () in reg exp");
}

TEST_F(Searching, AnEmptyPatternMatchMovesOnInsteadOfStaying) {
  Open("A.C", "abc\n");
  EXPECT_EQ(Find("x*", kFindRegex), "1:1+0");
  EXPECT_EQ(Find("x*", kFindRegex), "1:2+0");
  EXPECT_EQ(Find("x*", kFindRegex), "not found");
}

TEST_F(Searching, ByFunctionStaysInsideTheFunctionsLines) {
  Open("A.C", "int a;\nvoid f() {\n  a = 1;\n}\nint g() { a = 2; }\n");
  Document& doc = editor.document();
  SearchScope scope{doc.LineAt(2), doc.LineAt(4)};
  session.text = "a";
  session.flags = kFindForwards | kFindWholeWords | kFindByFunction;
  ASSERT_EQ(session.FindInView(editor, false, scope), FindResult::Found);
  EXPECT_EQ(Selection(), "3:2+1");
  EXPECT_EQ(session.FindInView(editor, false, scope), FindResult::NotFound);
  session.flags |= kFindWrap;
  EXPECT_EQ(session.FindInView(editor, false, scope), FindResult::Found);
  EXPECT_EQ(Selection(), "3:2+1");
}

TEST_F(Searching, AllWindowsGoesThroughTheOtherDocumentsAndBack) {
  EditView& a = Open("A.C", "one target\ntwo\n", 1);
  EditView& b = Open("B.C", "nothing\n", 2);
  EditView& c = Open("C.C", "x\ntarget here\n", 3);
  editor.MakeViewCurrent(a);
  Dot(1, 8);
  session.text = "target";
  session.flags = kFindForwards | kFindAllWindows;
  std::vector<EditView*> order{&a, &b, &c};
  ASSERT_EQ(session.FindAcrossViews(editor, order, false), FindResult::Found);
  EXPECT_EQ(&editor.view(), &c);
  EXPECT_EQ(Selection(), "2:0+6");
  // From C on: A is searched whole up to where the search began in C.
  order = {&c, &a, &b};
  ASSERT_EQ(session.FindAcrossViews(editor, order, false), FindResult::Found);
  EXPECT_EQ(&editor.view(), &a);
  EXPECT_EQ(Selection(), "1:4+6");
  // Only the start window holds it, before the start: found on the way back.
  order = {&a, &b};
  ASSERT_EQ(session.FindAcrossViews(editor, order, false), FindResult::Found);
  EXPECT_EQ(Selection(), "1:4+6");
  session.text = "absent";
  EXPECT_EQ(session.FindAcrossViews(editor, order, false), FindResult::NotFound);
}

TEST_F(Searching, TheSearchTextTakesAnyLength) {
  const std::string longText(300, 'q');
  Open("A.C", "x\n" + longText + "!\n");
  EXPECT_EQ(Find(longText + "!", kFindForwards), "2:0+301");
}

TEST_F(Searching, AnEmptyTextDoesNothing) {
  Open("A.C", "abc\n");
  session.text.clear();
  EXPECT_EQ(session.FindInView(editor, false), FindResult::Empty);
  EXPECT_EQ(Selection(), "none");
}

}  // namespace
}  // namespace vexal::testing
