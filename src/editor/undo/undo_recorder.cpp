// Passing the input layer's records to the undo log; see undo_recorder.h.
#include "editor/undo/undo_recorder.h"

#include "editor/text/editor.h"

namespace vexal {

void UndoRecorder::SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) {
  log_.SetMessage({ed_.view().window, code, parameter, extra});
}

void UndoRecorder::RecordInsertion(const InputPosition& at, std::uint32_t length) {
  log_.RecordInsertion(ed_, UndoPosition{at.line, at.column, at.offset}, length);
}

}  // namespace vexal
