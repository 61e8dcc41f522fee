// The error box every part of the program reports through. The portable side prepares the
// box (text cut to 254 characters, caption "Error" from the message table) and hands it to the
// installed sink: the Win32 message box in the program, a recorder in tests. Without a sink
// the box goes to standard error, so nothing is ever lost silently.
#pragma once
#include <string>
#include <string_view>

#include "base/message_numbers.h"

namespace vexal {

inline constexpr std::size_t kErrorTextLimit = 254;
inline constexpr int kErrorCaptionMessage = msg::kErrorCaption;  // "Error"

class ErrorSink {
 public:
  virtual ~ErrorSink() = default;
  virtual void ShowErrorBox(std::string_view caption, std::string_view text) = 0;
};

// Installs `sink` (not owned; it must outlive its installation) and returns the previous one.
// Null goes back to standard error.
ErrorSink* SetErrorSink(ErrorSink* sink);

// Cuts `text` to 254 characters and shows it with the caption "Error".
void ShowError(std::string_view text);
// Shows the text of message `number` with ShowError.
void ShowMessageNumber(int number);
// Shows "InternalError %d" with `number`; the program goes on afterwards.
void ShowInternalError(int number);
// The text "InternalError %d" with `number`, for callers with their own prompt.
std::string InternalErrorText(int number);

// Installs a sink for the lifetime of the object and puts the previous one back afterwards.
class ScopedErrorSink {
 public:
  explicit ScopedErrorSink(ErrorSink& sink) : previous_(SetErrorSink(&sink)) {}
  ~ScopedErrorSink() { SetErrorSink(previous_); }
  ScopedErrorSink(const ScopedErrorSink&) = delete;
  ScopedErrorSink& operator=(const ScopedErrorSink&) = delete;

 private:
  ErrorSink* previous_;
};

}  // namespace vexal
