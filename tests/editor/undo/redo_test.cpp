// Redo over the undo log: undone steps come back in order with the dot, a redone step can be
// undone again, an edit ends what can be redone, each window has its own; the whole-line
// replacement both are made of; and a group of lines rewritten at once undone as one record.
#include "editor/undo/line_change.h"
#include "editor/undo/undo_fixture.h"

namespace vexal::testing {
namespace {

class Redo : public UndoFixture {
 protected:
  UndoOutcome RedoNow() { return log.Redo(editor, Window()); }
  // The dot as the user sees it: an offset past the end of its line stands at the end.
  std::pair<std::uint32_t, std::uint32_t> ShownDot() {
    const TextLine* line = editor.view().dot.line();
    const std::uint32_t length = editor.document().IsHeader(line) ? 0 : line->length;
    return {editor.DotLineNumber(), std::min(editor.view().dot.offset(), length)};
  }
  void Click(std::uint32_t line, std::uint32_t offset) {
    Message(kUndoLeftClick, 0);
    log.RememberAndRecord(editor);
    Dot(line, offset);
  }
};

TEST_F(Redo, UndoneTypingComesBackAndGoesAgain) {
  Open("A.TXT", "");
  Type("abc");
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "a");
  EXPECT_TRUE(log.CanRedo(editor, Window()));
  EXPECT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(DotAt(), (std::pair<std::uint32_t, std::uint32_t>{1, 2}));
  EXPECT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "abc");
  EXPECT_EQ(RedoNow(), UndoOutcome::Nothing);
  EXPECT_FALSE(log.CanRedo(editor, Window()));
  // What was redone is undone again, and can be redone again.
  EXPECT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "ab");
}

TEST_F(Redo, AnEditEndsItButAMotionDoesNot) {
  Open("A.TXT", "one\ntwo\n");
  Dot(2, 3);
  Type("xy");
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  Key(kKeyLeft, 2);  // moving about keeps the redo
  ASSERT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "one\ntwoxy");
  EXPECT_EQ(DotAt(), (std::pair<std::uint32_t, std::uint32_t>{2, 5}));
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  Type("z");  // an edit: nothing undone before it can come back
  EXPECT_FALSE(log.CanRedo(editor, Window()));
  EXPECT_EQ(RedoNow(), UndoOutcome::Nothing);
  EXPECT_EQ(Text(), "one\ntwoxz");
}

TEST_F(Redo, EachWindowRedoesItsOwnUndo) {
  Open("A.TXT", "", 1);
  EditView& a = editor.view();
  Type("aa");
  Open("B.TXT", "", 2);
  Type("bb");
  ASSERT_EQ(Undo(), UndoOutcome::Undone);  // in B
  editor.MakeViewCurrent(a);
  EXPECT_EQ(RedoNow(), UndoOutcome::Nothing);  // A undid nothing
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "aa");
}

TEST_F(Redo, ACutOfLinesAndItsPasteComeBack) {
  Open("A.TXT", "1\n2\n3\n4\n");
  const std::string original = Lines();
  Click(2, 0);
  editor.view().mark.Set(editor.document().LineAt(4), 0);
  Cut();
  editor.view().mark.Clear();
  Click(1, 1);
  Paste();
  const std::string edited = Lines();
  const auto editedDot = ShownDot();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Undo(), UndoOutcome::Undone) << i;  // paste, click, cut
  EXPECT_EQ(Lines(), original);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(RedoNow(), UndoOutcome::Undone) << i;
  EXPECT_EQ(Lines(), edited);
  EXPECT_EQ(ShownDot(), editedDot);
}

// Any series of actions undone to the start is redone back to its end, state by state, and
// undone again.
TEST_F(Redo, RandomHistoriesAreRetraced) {
  for (std::uint32_t seed0 = 1; seed0 <= 25; ++seed0) {
    std::uint32_t seed = seed0;
    auto next = [&](std::uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    Open("R.C", "int a;\n    if (x) {\n\tb = 1;\n    }\n\nend\n");
    log.Clear();
    for (int step = 0; step < 60; ++step) {
      Document& doc = editor.document();
      if (doc.Empty()) break;
      Message(kUndoLeftClick, 0);
      log.RememberAndRecord(editor);
      const std::uint32_t line = 1 + next(doc.lineCount());
      editor.SetDot(doc.LineAt(line), next(doc.LineAt(line)->length + 1));
      switch (next(5)) {
        case 0: Type(std::string(1, "ab }\t"[next(5)])); break;
        case 1: Backspace(1 + next(6)); break;
        case 2: DeleteKey(1 + next(6)); break;
        case 3: Enter(); break;
        default: Key(next(2) ? kKeyLeft : kKeyRight, 1 + next(4)); break;
      }
    }
    using State = std::pair<std::string, std::pair<std::uint32_t, std::uint32_t>>;
    std::vector<State> undone;
    while (true) {
      const State before{Lines(), ShownDot()};
      if (Undo() != UndoOutcome::Undone) break;
      undone.push_back(before);
    }
    const State start{Lines(), ShownDot()};
    for (std::size_t k = undone.size(); k-- > 0;) {
      ASSERT_EQ(RedoNow(), UndoOutcome::Undone) << "seed " << seed0 << " step " << k;
      ASSERT_EQ(Lines(), undone[k].first) << "seed " << seed0 << " step " << k;
      ASSERT_EQ(ShownDot(), undone[k].second) << "seed " << seed0 << " step " << k;
    }
    EXPECT_EQ(RedoNow(), UndoOutcome::Nothing);
    for (std::size_t k = 0; k < undone.size(); ++k) ASSERT_EQ(Undo(), UndoOutcome::Undone) << "seed " << seed0;
    EXPECT_EQ(Lines(), start.first) << "seed " << seed0;
  }
}

TEST_F(Redo, LinesAreReplacedAnywhere) {
  struct Case {
    const char* text;
    std::uint32_t first, count;
    std::vector<std::string> lines;
    const char* result;  // the text and its line count
  } cases[] = {
      {"a\nb\nc\n", 2, 1, {"x", "y"}, "a\nx\ny\nc|4"},
      {"a\nb\nc\n", 1, 3, {"z"}, "z|1"},
      {"a\nb\nc\n", 1, 1, {}, "b\nc|2"},
      {"a\nb\nc\n", 3, 1, {}, "a\nb|2"},
      {"a\nb\nc\n", 2, 2, {}, "a|1"},
      {"a\nb\nc\n", 2, 0, {"n"}, "a\nn\nb\nc|4"},
      {"a\nb\nc\n", 4, 0, {"n", "m"}, "a\nb\nc\nn\nm|5"},
      {"a\nb\nc\n", 3, 1, {"", ""}, "a\nb\n\n|4"},
      {"", 1, 0, {"new"}, "new|1"},
      {"only\n", 1, 1, {}, "|0"},
  };
  for (const Case& c : cases) {
    Open("L.TXT", c.text);
    EXPECT_TRUE(ReplaceLines(editor, c.first, c.count, c.lines)) << c.text << c.first;
    EXPECT_EQ(Lines(), c.result) << c.text << " at " << c.first;
  }
  Open("L.TXT", "a\n");
  EXPECT_FALSE(ReplaceLines(editor, 3, 0, {"x"}));
  EXPECT_FALSE(ReplaceLines(editor, 1, 2, {}));
  EXPECT_EQ(Lines(), "a|1");
}

TEST_F(Redo, ARewrittenGroupOfLinesIsUndoneAsOneRecord) {
  Open("F.C", "int f(){\nreturn 1;}\nint g;\n");
  // A command rewrites lines 1 and 2 as three lines and says so in one record.
  const std::vector<std::string> old = LinesOf(editor.document());
  Dot(2, 3);
  const UndoPosition back = UndoLog::PositionOfDot(editor);
  ASSERT_TRUE(ReplaceLines(editor, 1, 2, {"int f() {", "\treturn 1;", "}"}));
  Message(kUndoCommand, 1178);
  log.RecordLinesReplaced(editor, 1, {old[0], old[1]}, 3, back);
  ASSERT_EQ(Undo(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "int f(){\nreturn 1;}\nint g;");
  EXPECT_EQ(DotAt(), (std::pair<std::uint32_t, std::uint32_t>{2, 3}));
  EXPECT_EQ(RedoNow(), UndoOutcome::Undone);
  EXPECT_EQ(Text(), "int f() {\n\treturn 1;\n}\nint g;");
}

}  // namespace
}  // namespace vexal::testing
