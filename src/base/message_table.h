// The program's numbered texts: every text the program addresses by number (errors, questions,
// menu and key names, class names, keyword lists). A number that is not in the table has an
// empty text, so callers never have to check before showing or formatting one. The numbers have
// their names in message_numbers.h.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/message_numbers.h"
#include "base/text_format.h"

namespace vexal {

struct MessageRecord {
  std::uint16_t number;
  std::string_view text;
};

class MessageTable {
 public:
  // The text of message `number`; empty when the table has no such number.
  static std::string_view Find(int number);
  static bool Has(int number);
  // Every record, in ascending number order.
  static std::span<const MessageRecord> Records();
};

// The text of message `number` as a string; empty when there is none.
std::string GetMessageText(int number);

// Message `number` with its placeholders filled from `arguments` (FormatText, text_format.h).
std::string FormatMessageText(int number, std::initializer_list<TextArgument> arguments);
template <typename... Arguments>
std::string FormatMessageText(int number, const Arguments&... arguments) {
  return FormatMessageText(number, {TextArgument(arguments)...});
}

}  // namespace vexal
