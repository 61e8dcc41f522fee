// Typing through the program's undo log: every action the input layer records can be taken
// back exactly, Enter with its automatic indentation and "}" with its outdent included.
#include <gtest/gtest.h>

#include "editor/input/input_fixture.h"
#include "editor/undo/undo_log.h"

namespace vexal::testing {
namespace {

// Sends typed characters to an EditorInput whose recorder hands each call on to an UndoLog, then
// undoes the log and compares the lines with the text the document was opened with. The recorder
// refers to the same editor and log as the test, so the log reads the editor as it stands at the
// moment of the call.
class LogRecorder : public InputRecorder {
 public:
  LogRecorder(Editor& ed, UndoLog& log) : ed_(ed), log_(log) {}
  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) override {
    log_.SetMessage({1, code, parameter, extra});
  }
  void RememberPosition() override { log_.RememberPosition(ed_); }
  void Record() override { log_.Record(ed_); }
  void TakeBack() override { log_.TakeBack(); }
  void RecordOverwritten(char c) override { log_.RecordOverwritten(ed_, c); }
  void RecordInsertion(const InputPosition& at, std::uint32_t length) override {
    log_.RecordInsertion(ed_, UndoPosition{at.line, at.column, at.offset}, length);
  }
  void NoteAutoIndent(std::uint32_t n) override { log_.NoteAutoIndent(n); }
  void NoteOutdent(const std::string& removed, std::uint32_t offset) override { log_.NoteOutdent(removed, offset); }

 private:
  Editor& ed_;
  UndoLog& log_;
};

class UndoRoundTrip : public TextFixture {
 protected:
  UndoRoundTrip() : recorder(editor, log), input(editor, recorder) {}
  void Type(const std::string& text) {
    // A newline in the test text is sent as 13, the code of the Enter key.
    for (char c : text) input.Character(static_cast<unsigned char>(c == '\n' ? 13 : c), 1, false);
  }
  void UndoAll(std::size_t steps) {
    // The caller reads log.size() before the first undo, so the number of rounds stays fixed while
    // the log changes.
    for (std::size_t i = 0; i < steps; ++i) log.Undo(editor, 1);
  }
  UndoLog log;
  LogRecorder recorder;
  EditorInput input;
};

TEST_F(UndoRoundTrip, TypedCIsTakenBackToTheStart) {
  Document& doc = Open("C:\\T.C", "int x;");
  doc.flags |= kDocCSource;
  Dot(1, 6);
  Type("\nvoid f(void) {\nif (x)\nx = 0;\n}\n");
  // No tab was typed. Enter indents by one after "{" and by two after the if, and "}" drops back
  // to none.
  ASSERT_EQ(Lines(doc), (std::vector<std::string>{"int x;", "void f(void) {", "\tif (x)", "\t\tx = 0;", "}", ""}));
  UndoAll(log.size());
  EXPECT_EQ(Lines(doc), std::vector<std::string>{"int x;"});
}

TEST_F(UndoRoundTrip, OverwriteAndBackspaceAreTakenBack) {
  Document& doc = Open("C:\\T.TXT", "abc\ndef");
  editor.view().redraw |= kOverwriteMode;
  Dot(1, 0);
  Type("XY\b");
  // X and Y overwrite a and b, then the backspace takes Y out, so undo has to bring both letters
  // back from the log.
  EXPECT_EQ(Lines(doc)[0], "Xc");
  UndoAll(log.size());
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(UndoRoundTrip, AMacroIsOneStep) {
  std::vector<MacroEntry> macros = {{"m", 0, "\nif (a)\nb;"}};
  input.macros = &macros;
  Document& doc = Open("C:\\T.C", "x");
  doc.flags |= kDocCSource;
  Dot(1, 1);
  // 13 is also what Type sends for Enter; with true as the last argument it plays the macro named
  // m instead.
  input.Character(13, 1, true);  // Ctrl+M
  ASSERT_EQ(Lines(doc), (std::vector<std::string>{"x", "if (a)", "\tb;"}));
  log.Undo(editor, 1);
  EXPECT_EQ(Lines(doc), std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace vexal::testing
