// One machine instruction of 32-bit x86 code as text, by the GNU opcodes library: AT&T
// syntax, its length, and the displacement of a memory operand based on EBP (a local or an
// argument of the frame) when it has one.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexal::debugger {

struct Instruction {
  std::string text;                         // "mov    -0x8(%ebp),%eax"
  int length = 0;                           // 0 when the bytes are no instruction
  std::optional<std::int32_t> ebpOffset;    // -8 for "-0x8(%ebp)"
};

// Decodes the instruction at `offset` in `code`, whose first byte lies at `address` in the
// debuggee (jump and call targets are shown as absolute addresses). Never reads past `code`.
[[nodiscard]] Instruction Disassemble(std::span<const std::uint8_t> code, std::size_t offset, std::uint32_t address);

// Every instruction from the start of `code` on, at most `limit` of them (one decoder set up
// for the whole range). Stops at the end of the bytes or at bytes that are no instruction.
[[nodiscard]] std::vector<Instruction> DisassembleRange(std::span<const std::uint8_t> code, std::uint32_t address,
                                                        std::size_t limit);

// The EBP-based displacement in an operand text, as "-0x8(%ebp)" or "(%ebp)".
[[nodiscard]] std::optional<std::int32_t> EbpDisplacement(const std::string& text);

}  // namespace vexal::debugger
