#include "debugger/engine/call_length.h"

namespace vexal::debugger {

namespace {

bool IsSkippedPrefix(std::uint8_t b) {
  switch (b) {
    case 0xF0: case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65: return true;
    default: return false;
  }
}

bool IsStringInstruction(std::uint8_t op) {
  return (op >= 0x6C && op <= 0x6F) || (op >= 0xA4 && op <= 0xA7) || op == 0xAA || op == 0xAB ||
         (op >= 0xAC && op <= 0xAF);
}

class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> b) : bytes_(b) {}
  std::optional<std::uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return bytes_[at_++];
  }
  std::optional<std::uint32_t> Le(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      auto b = Byte();
      if (!b) return std::nullopt;
      v |= std::uint32_t{*b} << (8 * i);
    }
    return v;
  }
  bool Skip(std::size_t n) {
    if (at_ + n > bytes_.size()) return false;
    at_ += n;
    return true;
  }
  int Used() const { return static_cast<int>(at_); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// FF /2 and FF /3 after the opcode: the operand's length and, where it names a memory word or
// a register, the destination.
CallLength IndirectCall(Cursor& c, bool address16, const Registers& regs, const WordReader& readWord) {
  CallLength out;
  out.opcode = 0xFF;
  auto modrm = c.Byte();
  if (!modrm) return out;
  unsigned mod = *modrm >> 6, reg = (*modrm >> 3) & 7, rm = *modrm & 7;
  if (reg != 2 && reg != 3) return out;
  if (mod == 3) {
    out.target = regs.ByNumber(rm);
    out.length = c.Used();
    return out;
  }
  if (address16) {
    std::size_t disp = mod == 1 ? 1 : mod == 2 ? 2 : (rm == 6 ? 2 : 0);
    if (!c.Skip(disp)) return out;
    out.length = c.Used();
    return out;
  }
  std::optional<std::uint32_t> base = 0;
  std::uint32_t index = 0;
  bool absolute = false;
  if (rm == 4) {
    auto sib = c.Byte();
    if (!sib) return out;
    unsigned scale = 1u << (*sib >> 6), idx = (*sib >> 3) & 7, b = *sib & 7;
    if (idx != 4) index = regs.ByNumber(idx).value_or(0) * scale;
    if (mod == 0 && b == 5) absolute = true;
    else base = regs.ByNumber(b);
  } else if (mod == 0 && rm == 5) {
    absolute = true;
  } else {
    base = regs.ByNumber(rm);
  }
  std::uint32_t disp = 0;
  if (absolute || mod == 2) {
    auto d = c.Le(4);
    if (!d) return out;
    disp = *d;
  } else if (mod == 1) {
    auto d = c.Byte();
    if (!d) return out;
    disp = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(*d)));
  }
  out.length = c.Used();
  std::uint32_t slot = (absolute ? 0 : base.value_or(0)) + index + disp;
  if (readWord) out.target = readWord(slot);
  return out;
}

}  // namespace

CallLength DecodeCallLength(std::span<const std::uint8_t> bytes, const Registers& regs,
                            const WordReader& readWord) {
  Cursor c(bytes);
  bool operand16 = false, address16 = false, repeat = false;
  std::optional<std::uint8_t> op;
  for (;;) {
    op = c.Byte();
    if (!op) return {};
    if (*op == 0x66) operand16 = true;
    else if (*op == 0x67) address16 = true;
    else if (*op == 0xF2 || *op == 0xF3) repeat = true;
    else if (!IsSkippedPrefix(*op)) break;
  }
  CallLength out;
  out.opcode = *op;
  switch (*op) {
    case 0xE8:
      if (c.Skip(operand16 ? 2 : 4)) out.length = c.Used();
      return out;
    case 0x9A:
      if (c.Skip(operand16 ? 4 : 6)) out.length = c.Used();
      return out;
    case 0xCD: case 0xE0: case 0xE1: case 0xE2:
      if (c.Skip(1)) out.length = c.Used();
      return out;
    case 0xCC: case 0xCE:
      out.length = c.Used();
      return out;
    case 0xFF:
      return IndirectCall(c, address16, regs, readWord);
    default:
      if (repeat && IsStringInstruction(*op)) out.length = c.Used();
      return out;
  }
}

}  // namespace vexal::debugger
