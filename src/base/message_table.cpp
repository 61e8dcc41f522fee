// Looking texts up in the message records (message_records.cpp holds the data).
#include "base/message_table.h"

#include <algorithm>

namespace vexal {

// Both lookups binary search the same span, so the records must stay in ascending number order; a
// misplaced one could be missed without any error. GetMessageText and FormatMessageText build on
// Find, whose empty view for an unknown number becomes an empty string.
std::span<const MessageRecord> MessageRecordData();  // message_records.cpp

std::span<const MessageRecord> MessageTable::Records() { return MessageRecordData(); }

std::string_view MessageTable::Find(int number) {
  if (number < 0 || number > 0xFFFF) return {};
  auto records = Records();
  auto it = std::lower_bound(records.begin(), records.end(), number,
                             [](const MessageRecord& r, int n) { return r.number < n; });
  if (it == records.end() || it->number != number) return {};
  return it->text;
}

bool MessageTable::Has(int number) {
  // The range test must come before the cast below: 65537 would otherwise wrap to 1 and be
  // answered for record 1.
  if (number < 0 || number > 0xFFFF) return false;
  auto records = Records();
  return std::binary_search(records.begin(), records.end(), MessageRecord{static_cast<std::uint16_t>(number), {}},
                            [](const MessageRecord& a, const MessageRecord& b) { return a.number < b.number; });
}

std::string GetMessageText(int number) { return std::string(MessageTable::Find(number)); }

std::string FormatMessageText(int number, std::initializer_list<TextArgument> arguments) {
  return FormatText(MessageTable::Find(number), arguments);
}

}  // namespace vexal
