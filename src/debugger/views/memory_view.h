// The memory window's dump: the address field read as "0x" and hexadecimal digits, a global
// symbol or a local of the current function; the items per line from the list's width; the
// lines " %6X " + items as bytes (with their characters), shorts or longs, each marked when its
// bytes differ from the previous dump of the same address.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/engine/evaluator.h"

namespace vexal::debugger {

enum class MemoryFormat { kBytes, kShorts, kLongs };
inline constexpr std::uint32_t kMaxMemoryDump = 4096;

struct MemoryAddress {
  bool ok = false;
  std::uint32_t address = 0;
  std::string error;  // "Symbol '%s' not found"
};
[[nodiscard]] MemoryAddress ParseMemoryAddress(EvalContext& c, std::string_view text);

// Items on one line of a list `widthChars` characters wide.
[[nodiscard]] int MemoryItemsPerLine(MemoryFormat f, int widthChars);

struct MemoryLine {
  std::uint32_t address = 0;
  std::string text;
  bool changed = false;
};

class MemoryDump {
 public:
  // Reads lines × items at `address` (at most 4096 bytes) and formats them; unreadable bytes
  // show as "??". A line is marked when the same address showed other bytes last time.
  [[nodiscard]] std::vector<MemoryLine> Dump(DebugTarget& t, std::uint32_t address, MemoryFormat f, bool decimal,
                                             int itemsPerLine, int lines);
  // A new format, address or size starts over.
  void Forget() { previous_.clear(); }

 private:
  std::map<std::uint32_t, std::vector<int>> previous_;  // line address -> bytes (-1 unreadable)
};

}  // namespace vexal::debugger
