// The undo log behind the input layer's InputRecorder: what the editor's input tells the
// recorder goes into the log, in the current view's window.
#pragma once
#include "editor/input/input_recorder.h"
#include "editor/undo/undo_log.h"

namespace vexal {

class Editor;

class UndoRecorder final : public InputRecorder {
 public:
  UndoRecorder(UndoLog& log, Editor& ed) : log_(log), ed_(ed) {}

  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) override;
  void RememberPosition() override { log_.RememberPosition(ed_); }
  void Record() override { log_.Record(ed_); }
  void TakeBack() override { log_.TakeBack(); }
  void RecordOverwritten(char c) override { log_.RecordOverwritten(ed_, c); }
  void RecordInsertion(const InputPosition& at, std::uint32_t length) override;
  void RecordCompletion(const std::string& inserted) override { log_.RecordCompletion(ed_, inserted); }
  void NoteAutoIndent(std::uint32_t n) override { log_.NoteAutoIndent(n); }
  void NoteOutdent(const std::string& removed, std::uint32_t offset) override { log_.NoteOutdent(removed, offset); }

 private:
  UndoLog& log_;
  Editor& ed_;
};

}  // namespace vexal
