// Every editing record reversed exactly: typing, Backspace and Delete of several characters,
// Enter with its indentation, "}" with its outdent, overwrite mode, motions, Cut and Paste.
#include "undo_fixture.h"

namespace vexal::testing {
namespace {

// Replays input actions through the fixture and checks that Undo gives back the exact text and, in
// most cases, the dot. The pattern is to place the dot with Dot(), which records nothing, run an
// action that records itself, then undo and compare. The hand-written cases cover line ends,
// blanks and selections. A seeded random run mixes the actions and compares against a stack of
// snapshots, one for each expected Undo.
class UndoEditing : public UndoFixture {};

TEST_F(UndoEditing, TypedCharactersGoBackNewestFirst) {
  Open("A.C", "x\n");
  Dot(1, 1);
  Type("abc");
  EXPECT_EQ(Text(), "xabc");
  for (const char* expected : {"xab", "xa", "x"}) {
    EXPECT_EQ(Undo(), UndoOutcome::Undone);
    EXPECT_EQ(Text(), expected);
  }
  EXPECT_EQ(Undo(), UndoOutcome::Nothing);
  EXPECT_EQ(DotAt(), std::make_pair(1u, 1u));
}

TEST_F(UndoEditing, BackspaceAndDeleteRestoreEveryCharacter) {
  // The first case takes "gh", the line end and "def", six in all; the second takes "cdef", the
  // line end and "gh", seven.
  struct Case {
    const char* text;
    std::uint32_t line, offset, repeat;
    bool backspace;
    const char* after;
  } cases[] = {
      {"abcdef\nghij\n", 2, 2, 6, true, "abcij"},      // across the line end, more than four
      {"abcdef\nghij\n", 1, 2, 7, false, "abij"},      // Delete across the line end
      {"ab\n\n\ncd\n", 4, 0, 3, true, "abcd"},          // nothing but line ends
      {"a\tb\tc\n", 1, 5, 4, true, "a"},                // tabs come back as tabs
      {"abc\n", 1, 3, 2, false, "abc"},                 // Delete at the end: nothing happens
  };
  for (const Case& c : cases) {
    Document& doc = Open("A.C", c.text);
    Dot(c.line, c.offset);
    const std::string before = Text();
    if (c.backspace) Backspace(c.repeat);
    else DeleteKey(c.repeat);
    EXPECT_EQ(Text(), c.after) << c.text;
    // The outcome is left unchecked: in the last case the Delete took its record back, so there is
    // nothing to undo.
    Undo();
    EXPECT_EQ(Text(), before) << c.text;
    EXPECT_EQ(DotAt(), std::make_pair(c.line, c.offset)) << c.text;
    editor.MakeViewCurrent(editor.hiddenView());
    // The cases share one log and one window token, so records must not stay behind for the next
    // case.
    log.Clear();
    (void)doc;
  }
}

TEST_F(UndoEditing, DeletingALineEndRestoresTheBreakWithTheDotBeforeIt) {
  Open("A.C", "one\ntwo\n");
  Dot(1, 3);
  DeleteKey(1);
  EXPECT_EQ(Text(), "onetwo");
  Undo();
  EXPECT_EQ(Text(), "one\ntwo");
  EXPECT_EQ(DotAt(), std::make_pair(1u, 3u));
}

TEST_F(UndoEditing, EnterTakesBackOnlyItsOwnIndentation) {
  Open("A.C", "    ab  cd\n");
  Dot(1, 6);  // between "ab" and the user's two blanks
  Enter();
  EXPECT_EQ(Text(), "    ab\n      cd");
  // Enter put four blanks before the two that were already there; undo may take only those four.
  Undo();
  EXPECT_EQ(Text(), "    ab  cd");
  EXPECT_EQ(DotAt(), std::make_pair(1u, 6u));
}

TEST_F(UndoEditing, ABraceWithItsOutdentIsOneRecord) {
  Open("A.C", "{\n        \n");
  Dot(2, 8);
  CloseBrace(4);
  EXPECT_EQ(Text(), "{\n    }");
  // One record covers both the four blanks removed and the brace, so a single Undo is enough.
  EXPECT_EQ(log.size(), 1u);
  Undo();
  EXPECT_EQ(Text(), "{\n        ");
  EXPECT_EQ(DotAt(), std::make_pair(2u, 8u));
}

TEST_F(UndoEditing, OverwrittenCharactersComeBackWithTheTypedOnes) {
  Open("A.C", "abcd\n");
  Dot(1, 1);
  Overtype('X');
  Overtype('Y');
  EXPECT_EQ(Text(), "aXYd");
  Undo();
  EXPECT_EQ(Text(), "aXcd");
  Undo();
  EXPECT_EQ(Text(), "abcd");
  EXPECT_EQ(DotAt(), std::make_pair(1u, 1u));
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(UndoEditing, MotionsAreUndoneStepByStepBeforeEdits) {
  Open("A.C", "abc\ndef\nghi\n");
  Dot(1, 0);
  Type("x");
  Key(kKeyRight, 2);
  // Down moves by the line length plus one: 4 + 1 from (1,3) in "xabc" lands on (2,3).
  Key(kKeyDown);
  Key(kKeyLeft);
  EXPECT_EQ(DotAt(), std::make_pair(2u, 2u));
  // Only seven positions lie before (2,2), so the move stops short of 20, yet it counts as one
  // motion to undo.
  Key(kKeyLeft, 20);  // back to the start of the text: only part of the way
  Key(kKeyLeft);      // at the start: nothing happened, nothing recorded
  EXPECT_EQ(DotAt(), std::make_pair(1u, 0u));
  Undo();
  EXPECT_EQ(DotAt(), std::make_pair(2u, 2u));
  Undo();
  EXPECT_EQ(DotAt(), std::make_pair(2u, 3u));
  Undo();
  EXPECT_EQ(DotAt(), std::make_pair(1u, 3u));
  Undo();
  EXPECT_EQ(DotAt(), std::make_pair(1u, 1u));
  EXPECT_EQ(Text(), "xabc\ndef\nghi");
  Undo();
  EXPECT_EQ(Text(), "abc\ndef\nghi");
}

TEST_F(UndoEditing, CutOfTwoLinesComesBackAtTheDot) {
  Open("A.C", "one\ntwo\nthree\n");
  Dot(1, 0);
  editor.view().mark.Set(editor.view().dot.line(), 0);
  Dot(3, 0);
  Cut();
  EXPECT_EQ(Text(), "three");
  Undo();
  EXPECT_EQ(Text(), "one\ntwo\nthree");
  EXPECT_EQ(DotAt(), std::make_pair(3u, 0u));
  EXPECT_FALSE(editor.view().HasMark());
}

TEST_F(UndoEditing, PasteOverASelectionRestoresTheReplacedText) {
  Open("A.C", "alpha beta\ngamma\n");
  editor.killBuffer().Assign("X\nY");
  // Mark after the dot and before it.
  for (bool markFirst : {false, true}) {
    // Either way the selection is "pha be", offsets 2 to 8. Only the end that holds the dot
    // changes, and Undo must return the dot to that end.
    Dot(1, markFirst ? 2 : 8);
    editor.view().mark.Set(editor.view().dot.line(), markFirst ? 8 : 2);
    Paste();
    EXPECT_EQ(Text(), "alX\nYta\ngamma");
    Undo();
    EXPECT_EQ(Text(), "alpha beta\ngamma") << markFirst;
    EXPECT_EQ(DotAt(), std::make_pair(1u, markFirst ? 2u : 8u));
  }
  // Without a selection.
  Dot(2, 5);
  Paste();
  Undo();
  EXPECT_EQ(Text(), "alpha beta\ngamma");
}

}  // namespace
}  // namespace vexal::testing

namespace vexal::testing {
namespace {

// Any series of recorded actions is undone action by action back to the text it started from,
// with the dot where it was.
TEST_F(UndoEditing, RandomActionsAreUndoneStepByStep) {
  for (std::uint32_t seed0 = 1; seed0 <= 40; ++seed0) {
    std::uint32_t seed = seed0;
    Open("R.C", "int a;\n    if (x) {\n\tb = 1;\n    }\n\nend\n");
    log.Clear();
    auto next = [&](std::uint32_t n) {
      // Unsigned arithmetic wraps, so a seed gives the same run each time. The low eight bits are
      // dropped because they repeat with short periods in such a generator. The result lies in 0
      // to n - 1, and n must not be 0.
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    struct Snapshot {
      std::string text;
      std::pair<std::uint32_t, std::uint32_t> dot;
      int action = -1;
      std::string after;
    };
    std::vector<Snapshot> before;
    for (int step = 0; step < 80; ++step) {  // at most three records a step: within the ring
      Document& doc = editor.document();
      // With no lines left, next(doc.lineCount()) would divide by zero.
      if (doc.Empty()) break;
      // The user clicks somewhere: recorded too.
      const std::uint32_t line = 1 + next(doc.lineCount());
      before.push_back({Lines(), DotAt()});
      Message(kUndoLeftClick, 0);
      log.RememberAndRecord(editor);
      editor.SetDot(doc.LineAt(line), next(doc.LineAt(line)->length + 1));
      Snapshot snap{Lines(), DotAt()};
      const std::size_t records = log.size();
      const int action = static_cast<int>(next(8));
      snap.action = action;
      switch (action) {
        case 0: Type(std::string(1, "ab }\t"[next(5)])); break;
        case 1: Backspace(1 + next(6)); break;
        case 2: DeleteKey(1 + next(6)); break;
        case 3: Enter(); break;
        case 4: Key(next(2) ? kKeyLeft : kKeyRight, 1 + next(4)); break;
        case 5: {
          TextLine* m = doc.LineAt(1 + next(doc.lineCount()));
          editor.view().mark.Set(m, next(m->length + 1));
          // A mark on the dot encloses nothing, so the step does no cut or paste.
          if (editor.view().mark.line() == editor.view().dot.line() &&
              editor.view().mark.offset() == editor.view().dot.offset()) {
            editor.view().mark.Clear();
            break;
          }
          if (next(2)) Cut();
          else editor.killBuffer().Assign(next(2) ? "P\nQ" : "pq"), Paste();
          break;
        }
        case 6:
          // Overtype() reads the character at the dot, so the dot must stand before the line end.
          if (editor.view().dot.offset() < editor.view().dot.line()->length) Overtype('O');
          break;
        default: Key(kKeyDown); break;
      }
      editor.view().mark.Clear();
      snap.after = Lines();
      // An action that changed nothing took its record back and gets no snapshot. One that left
      // several records still gets just one, since a single Undo reverses it.
      if (log.size() != records) before.push_back(snap);
      // 80 steps of at most three records are 240, below the ring's 255. A full ring would drop
      // old records and keep its size constant, which would upset the comparison above.
      ASSERT_LE(log.size(), kUndoRingSize);
    }
    std::string history;
    for (const Snapshot& b : before)
      history += std::to_string(b.action) + " (" + std::to_string(b.dot.first) + "," + std::to_string(b.dot.second) +
                 ") [" + b.text + "] -> [" + b.after + "]\n";
    while (!before.empty()) {
      ASSERT_EQ(Undo(), UndoOutcome::Undone) << "seed " << seed0 << " left " << before.size();
      ASSERT_EQ(Lines(), before.back().text) << "seed " << seed0 << " left " << before.size() << " action "
                                            << before.back().action << " dot " << before.back().dot.first << ","
                                            << before.back().dot.second << " after [" << before.back().after << "]\n" << history;
      ASSERT_EQ(DotAt(), before.back().dot) << "seed " << seed0 << " left " << before.size();
      before.pop_back();
    }
    EXPECT_EQ(Undo(), UndoOutcome::Nothing);
    editor.MakeViewCurrent(editor.hiddenView());
  }
}

}  // namespace
}  // namespace vexal::testing
