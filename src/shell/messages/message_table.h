// The program's numbered texts: every text the program addresses by number (errors, questions,
// menu and key names, class names, keyword lists). A number that is not in the table has an
// empty text, so callers never have to check before showing or formatting one.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

// Message `number` with its first "%s" (or "%d", "%u") replaced by `argument`.
std::string FormatMessageText(int number, std::string_view argument);

}  // namespace vexal
