// Replace-all: counts, the range (dot, wrap, whole document, one function), confirmation,
// exactly the matched text replaced, anchors and empty matches, and one undo for everything.
#include <gtest/gtest.h>

#include <deque>

#include "editor/undo/undo_log.h"
#include "search_fixture.h"

namespace vexal::testing {
namespace {

using namespace vexal::search;

// Runs ReplaceAllInView with scripted answers to its questions and checks the text, the count and
// the undo log afterwards. Replace puts the search text, replacement and flags into the shared
// session and then makes the call. The log comes from the fixture and starts empty, so its size
// after one Replace tells how many undo groups that call made.
class ReplaceAll : public SearchFixture {
 protected:
  ReplaceOutcome Replace(const std::string& find, const std::string& by, std::uint16_t flags,
                         bool whole = false, SearchScope scope = {}) {
    session.text = find;
    session.replacement = by;
    session.flags = flags;
    return session.ReplaceAllInView(editor, log, whole, scope, [this](EditView&) {
      ++asked;
      // Once the scripted answers run out the callback says Yes, and asked still counts the call.
      if (answers.empty()) return Confirmation::Yes;
      Confirmation a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  int asked = 0;
  std::deque<Confirmation> answers;
};

struct ReplaceCase {
  const char* text;
  const char* find;
  const char* by;
  std::uint16_t flags;
  const char* result;
  std::uint32_t count;
};

class ReplaceCases : public ReplaceAll, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceCases, ReplacesAndUndoesAsOneGroup) {
  const ReplaceCase& c = GetParam();
  Open("A.C", c.text);
  // Read back from the editor instead of taken from c.text, because Text() leaves out the final
  // newline, as the expected results do.
  const std::string before = Text();
  ReplaceOutcome out = Replace(c.find, c.by, c.flags, true);
  EXPECT_EQ(Text(), c.result) << c.find;
  EXPECT_EQ(out.count, c.count) << c.find;
  EXPECT_EQ(session.lastCount, c.count);
  if (c.count == 0) {
    // A run that replaces nothing must not leave an empty undo group behind.
    EXPECT_EQ(log.size(), 0u);
    return;
  }
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(log.Undo(editor, 1), UndoOutcome::Undone);
  EXPECT_EQ(Text(), before);
}

constexpr std::uint16_t F = kFindForwards;

// Without kFindRegex the "." is a plain character. In the similar-words case "cuont" is at
// distance 2 and "counts" at 1, both within the limit of (5 + 2) / 4 + 1 = 2, while "count"
// itself, at distance 0, is left alone. "x*" matches empty at offsets 0, 1 and 2 of "abc" but not
// at the line end, hence 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReplaceCases,
    ::testing::Values(
        ReplaceCase{"a.b.c.d\nxxyxx\n", ".", "::", F, "a::b::c::d\nxxyxx", 3},
        ReplaceCase{"xxyxx\n", "xx", "z", F, "zyz", 2},
        ReplaceCase{"aaa\n", "a", "aa", F, "aaaaaa", 3},  // the next search starts after the insertion
        ReplaceCase{"Int int INT\n", "int", "long", F | kFindIgnoreCase, "long long long", 3},
        ReplaceCase{"count counter count_x (count)\n", "count", "n", F | kFindWholeWords, "n counter count_x (n)", 2},
        // Similar words: the word found goes whole, whatever its length.
        ReplaceCase{"cuont counts count\n", "count", "N", F | kFindSimilar, "N N count", 2},
        // Anchors hold at real line starts only; the inserted text does not start a line.
        ReplaceCase{"aaa\naXa\n", "^a", "b", F | kFindRegex, "baa\nbXa", 2},
        ReplaceCase{"int a; int b;\nint c;\n", "int", "long int", F | kFindRegex, "long int a; long int b;\nlong int c;", 3},
        ReplaceCase{"abc\n", "x*", "-", F | kFindRegex, "-a-b-c", 3},  // empty matches move on
        ReplaceCase{"ab\n\nab\n", "b$", "B!", F | kFindRegex, "aB!\n\naB!", 2},
        ReplaceCase{"nothing\n", "zz", "y", F, "nothing", 0}));

TEST_F(ReplaceAll, FromTheDotToTheEndOrAroundWithWrap) {
  Open("A.C", "a\na\na\na\n");
  Dot(3, 0);
  EXPECT_EQ(Replace("a", "b", F).count, 2u);
  EXPECT_EQ(Text(), "a\na\nb\nb");
  // The dot stays where it was.
  EXPECT_EQ(editor.DotLineNumber(), 3u);
  Dot(2, 0);
  EXPECT_EQ(Replace("a", "c", F | kFindWrap).count, 2u);
  EXPECT_EQ(Text(), "c\nc\nb\nb");
}

TEST_F(ReplaceAll, WrapOnTheStartLineStopsAtTheStart) {
  Open("A.C", "a a a\n");
  Dot(1, 2);
  // Two are found from offset 2 on; the third, at offset 0, is reached after the wrap and lies on
  // the line where the search began.
  EXPECT_EQ(Replace("a", "bb", F | kFindWrap).count, 3u);
  EXPECT_EQ(Text(), "bb bb bb");
}

TEST_F(ReplaceAll, ConfirmationAllReplacesTheRestWithoutAsking) {
  Open("A.C", "xxx\n");
  answers = {Confirmation::All};
  ReplaceOutcome out = Replace("x", "y", F | kFindConfirm, true);
  EXPECT_EQ(out.count, 3u);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Text(), "yyy");
}

TEST_F(ReplaceAll, NoSkipsAndCancelStopsKeepingWhatWasDoneUndoable) {
  Open("A.C", "x x x x\n");
  // One answer for each x in turn: the second is kept, and Cancel leaves the fourth. The two
  // already replaced still form one undo group.
  answers = {Confirmation::Yes, Confirmation::No, Confirmation::Yes, Confirmation::Cancel};
  ReplaceOutcome out = Replace("x", "y", F | kFindConfirm, true);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.count, 2u);
  EXPECT_EQ(Text(), "y x y x");
  EXPECT_EQ(log.Undo(editor, 1), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "x x x x");
}

TEST_F(ReplaceAll, OneFunctionOnly) {
  Open("A.C", "a\nf() {\n a;\n}\na\n");
  Document& doc = editor.document();
  EXPECT_EQ(Replace("a", "b", F | kFindByFunction, false, {doc.LineAt(2), doc.LineAt(4)}).count, 1u);
  EXPECT_EQ(Text(), "a\nf() {\n b;\n}\na");
}

TEST_F(ReplaceAll, AMalformedExpressionChangesNothing) {
  Open("A.C", "abc\n");
  ReplaceOutcome out = Replace("a)", "b", F | kFindRegex, true);
  EXPECT_TRUE(out.malformed);
  EXPECT_EQ(session.error(), "Mismatched ()");
  EXPECT_EQ(Text(), "abc");
}

TEST_F(ReplaceAll, ThousandsOfReplacementsAreOneUndo) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "v = v + 1;\n";
  Open("A.C", text);
  const std::string before = Text();
  // Two on each of 3000 lines. The "v" that begins each inserted "value" is not found again.
  EXPECT_EQ(Replace("v", "value", F | kFindWholeWords, true).count, 6000u);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(log.Undo(editor, 1), UndoOutcome::Undone);
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(prompt.errors.empty());
}

}  // namespace
}  // namespace vexal::testing
