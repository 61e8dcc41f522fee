// The length of a call-like instruction: one that a step over a source line must run as a whole
// (calls, software interrupts, loops, repeated string instructions). Also the target of an
// indirect call when the operand says where it is.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "debugger/engine/registers.h"

namespace vexal::debugger {

inline constexpr std::size_t kCallBytes = 16;  // bytes the decoder looks at

struct CallLength {
  int length = -1;                       // -1: not call-like
  std::uint8_t opcode = 0;
  std::optional<std::uint32_t> target;   // an indirect call's destination, when known
};

// Reads one 32-bit word of the debuggee.
using WordReader = std::function<std::optional<std::uint32_t>(std::uint32_t address)>;

[[nodiscard]] CallLength DecodeCallLength(std::span<const std::uint8_t> bytes, const Registers& regs,
                                          const WordReader& readWord);

}  // namespace vexal::debugger
