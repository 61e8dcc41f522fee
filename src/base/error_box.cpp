// Preparing error boxes and passing them to the installed sink.
#include "base/error_box.h"

#include <cstdio>

#include "base/message_table.h"

namespace vexal {
namespace {

// Not owned; null sends boxes to standard error.
ErrorSink* g_sink = nullptr;

}  // namespace

ErrorSink* SetErrorSink(ErrorSink* sink) {
  ErrorSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

void ShowError(std::string_view text) {
  // Shortens only the view; the caller's text is neither copied nor changed.
  if (text.size() > kErrorTextLimit) text = text.substr(0, kErrorTextLimit);
  std::string_view caption = MessageTable::Find(kErrorCaptionMessage);
  if (g_sink) {
    g_sink->ShowErrorBox(caption, text);
    return;
  }
  // The views need not end in a null character, so their lengths are passed as precisions.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
}

void ShowMessageNumber(int number) { ShowError(MessageTable::Find(number)); }

std::string InternalErrorText(int number) { return FormatText("InternalError %d", number); }

// The temporary string lives until ShowError returns, which keeps its view valid.
void ShowInternalError(int number) { ShowError(InternalErrorText(number)); }

}  // namespace vexal
