// The editor's input layer recording through UndoRecorder: what it types, indents, outdents,
// overwrites and deletes comes back out exactly.
#include "editor/input/editor_input.h"
#include "editor/undo/undo_recorder.h"
#include "undo_fixture.h"

namespace vexal::testing {
namespace {

class UndoInput : public UndoFixture {
 protected:
  UndoRecorder recorder{log, editor};
  EditorInput input{editor, recorder};
};

TEST_F(UndoInput, TypedCodeWithIndentationComesOutStepByStep) {
  Document& doc = Open("A.C", "int f(void)\n{\n");
  doc.flags |= kDocCSource;
  Dot(2, 1);
  const std::string original = Lines();
  std::vector<std::string> states{Lines()};
  auto act = [&](auto f) {
    const std::size_t before = log.size();
    f();
    if (log.size() != before) states.push_back(Lines());
  };
  act([&] { input.Character(13, 1, false); });  // Enter after "{": indented
  for (char c : std::string("if (x) {")) act([&] { input.Character(static_cast<unsigned char>(c), 1, false); });
  act([&] { input.Character(13, 1, false); });
  act([&] { input.Character('y', 3, false); });  // one record with a repeat count
  act([&] { input.Character(13, 1, false); });
  act([&] { input.Character('}', 1, false); });  // outdented
  act([&] { input.Character(8, 3, false); });    // Backspace over "}" and the line end
  EXPECT_EQ(states.size(), 15u);
  while (states.size() > 1) {
    states.pop_back();
    ASSERT_EQ(Undo(), UndoOutcome::Undone);
    EXPECT_EQ(Lines(), states.back());
  }
  EXPECT_EQ(Lines(), original);
}

TEST_F(UndoInput, OverwrittenCharactersComeBackTogether) {
  Open("A.C", "abcdef\n");
  Dot(1, 1);
  editor.view().redraw |= kOverwriteMode;
  input.Character('X', 3, false);
  EXPECT_EQ(Text(), "aXXXef");
  Undo();
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_EQ(DotAt(), std::make_pair(1u, 1u));
  EXPECT_EQ(log.size(), 0u);
}

}  // namespace
}  // namespace vexal::testing
