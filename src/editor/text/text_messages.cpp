// The document model's message texts, from the program's message table; see text_messages.h.
#include "editor/text/text_messages.h"

#include "shell/messages/message_table.h"

namespace vexal::text_messages {

std::string Text(int number) { return GetMessageText(number); }

// Replaces every "%s" in a single pass: "Open %s" with "a.c" gives "Open a.c". The argument is not
// scanned itself, so a "%s" inside it stays as it is.
std::string WithText(int number, const std::string& arg) {
  std::string format = Text(number);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The length test keeps a "%" at the very end from being paired with a character beyond the
    // text; it is copied.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string WithNumber(int number, long long value) {
  std::string format = Text(number);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only the exact pair "%d" is replaced; forms with a width or another letter are copied
    // unchanged.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      out += std::to_string(value);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string InternalError(int code) { return "InternalError " + std::to_string(code); }

}  // namespace vexal::text_messages
