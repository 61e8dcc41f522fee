// The seam through which the input layer tells the undo log what it is about to do. The
// window layer connects it to the program's undo log; tests can watch it or leave it silent.
#pragma once
#include <cstdint>
#include <string>

namespace vexal {

// Message numbers an input action is recorded under.
inline constexpr std::uint32_t kInputKeyDown = 256;
inline constexpr std::uint32_t kInputChar = 258;
inline constexpr std::uint32_t kInputCommand = 273;

struct InputPosition {
  std::uint32_t line = 0;  // 1-based
  std::uint32_t column = 0;
  std::uint32_t offset = 0;
};

class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // The message the next records are made from (number, wParam, lParam).
  virtual void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) {}
  virtual void RememberPosition() {}
  // A record of the current message and the remembered position, taken before the action.
  virtual void Record() {}
  virtual void TakeBack() {}
  virtual void RecordOverwritten(char c) {}
  virtual void RecordInsertion(const InputPosition& at, std::uint32_t length) {}
  virtual void RecordCompletion(const std::string& inserted) {}
  virtual void NoteAutoIndent(std::uint32_t n) {}
  virtual void NoteOutdent(const std::string& removed, std::uint32_t offset) {}
};

}  // namespace vexal
