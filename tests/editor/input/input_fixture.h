// An editor over in-memory files with the input layer on its current view, and a recorder
// that lists what the input layer told the undo log.
#pragma once
#include <string>
#include <vector>

#include "editor/input/editor_input.h"
#include "editor/text/text_fixture.h"

namespace vexal::testing {

class ListRecorder : public InputRecorder {
 public:
  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t) override {
    code_ = code;
    parameter_ = parameter;
  }
  void Record() override { log.push_back(std::to_string(code_) + ":" + std::to_string(parameter_)); }
  void TakeBack() override {
    if (!log.empty()) log.pop_back();
  }
  void RecordOverwritten(char c) override { log.push_back("over:" + std::string(1, c)); }
  void RecordInsertion(const InputPosition& at, std::uint32_t length) override {
    log.push_back("insert:" + std::to_string(at.line) + "," + std::to_string(at.offset) + "," + std::to_string(length));
  }
  void NoteAutoIndent(std::uint32_t n) override { log.push_back("indent:" + std::to_string(n)); }
  void NoteOutdent(const std::string& removed, std::uint32_t offset) override {
    log.push_back("outdent:" + std::to_string(removed.size()) + "@" + std::to_string(offset));
  }
  std::vector<std::string> log;

 private:
  std::uint32_t code_ = 0, parameter_ = 0;
};

class InputFixture : public TextFixture {
 protected:
  InputFixture() : input(editor, recorder) {}
  Document& OpenC(const std::string& text) {
    Document& doc = Open("C:\\T.C", text);
    doc.flags |= kDocCSource;
    return doc;
  }
  // Types a text as characters ("\n" is Enter, "\b" Backspace).
  void Type(const std::string& text) {
    for (char c : text) input.Character(static_cast<unsigned char>(c == '\n' ? 13 : c), 1, false);
  }
  bool HasMark() { return editor.view().HasMark(); }

  ListRecorder recorder;
  EditorInput input;
};

}  // namespace vexal::testing
