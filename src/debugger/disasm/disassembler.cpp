/*
 * Turns 32-bit x86 machine code into instruction text through the binutils disassembler library. A
 * Decoder sets up the library's state once for a byte range; the library then prints each
 * instruction piece by piece through callbacks that append to the decoder's string. Disassemble
 * decodes a single offset, while DisassembleRange keeps one decoder and steps forward by each
 * instruction's length. The finished text is also searched for an operand relative to ebp, whose
 * displacement is stored with the instruction.
 */
#include "debugger/disasm/disassembler.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// bfd.h insists on knowing which package includes it.
#ifndef PACKAGE
#define PACKAGE "vexal"
#endif
#include <dis-asm.h>

namespace vexal::debugger {

namespace {

int AppendV(void* stream, const char* format, va_list args) {
  // The library prints an instruction in several small pieces, so the buffer limits one piece to
  // 255 characters, not the whole line.
  char text[256];
  int n = std::vsnprintf(text, sizeof text, format, args);
  *static_cast<std::string*>(stream) += text;
  return n;
}

int Append(void* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = AppendV(stream, format, args);
  va_end(args);
  return n;
}

// The styles (mnemonic, register, address...) are not told apart in the view.
int AppendStyled(void* stream, enum disassembler_style, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = AppendV(stream, format, args);
  va_end(args);
  return n;
}

void PrintAddress(bfd_vma address, struct disassemble_info* info) {
  // bfd_vma can be wider than 32 bits, so the mask keeps wrapped or sign-extended targets within
  // the 32-bit address space.
  info->fprintf_func(info->stream, "0x%lx", static_cast<unsigned long>(address & 0xFFFFFFFFu));
}

}  // namespace

std::optional<std::int32_t> EbpDisplacement(const std::string& text) {
  // In "mov -0x8(%ebp),%eax" the scan walks back from the bracket to the space, leaving "-0x8" and
  // the result -8. A bare "(%ebp)" gives 0, and a prefix that is not purely a number gives no
  // value.
  std::size_t at = text.find("(%ebp");
  if (at == std::string::npos) return std::nullopt;
  std::size_t start = at;
  while (start > 0 && text[start - 1] != ' ' && text[start - 1] != ',' && text[start - 1] != '*') --start;
  std::string number = text.substr(start, at - start);
  if (number.empty()) return 0;
  bool negative = number[0] == '-';
  if (negative) number.erase(0, 1);
  char* end = nullptr;
  long v = std::strtol(number.c_str(), &end, 0);
  if (!end || *end) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -v : v);
}

namespace {

// One decoder over a byte range: the library's state set up once.
class Decoder {
 public:
  Decoder(std::span<const std::uint8_t> code, std::uint32_t address) : code_(code), address_(address) {
    // The library keeps pointers to text_ and to the caller's bytes, so the decoder must stay
    // where it was built and the code must outlive it.
    init_disassemble_info(&info_, &text_, Append, AppendStyled);
    info_.arch = bfd_arch_i386;
    info_.mach = bfd_mach_i386_i386;
    info_.buffer = const_cast<bfd_byte*>(code.data());
    info_.buffer_length = code.size();
    info_.buffer_vma = address;
    info_.print_address_func = PrintAddress;
    disassemble_init_for_target(&info_);
  }

  Instruction At(std::size_t offset) {
    static const disassembler_ftype decode = disassembler(bfd_arch_i386, false, bfd_mach_i386_i386, nullptr);
    Instruction out;
    if (!decode || offset >= code_.size()) return out;
    text_.clear();
    int length = decode(address_ + offset, &info_);
    // Undecodable bytes, or an instruction running past the range, count as one bad byte, so a
    // walk over the range still moves forward.
    if (length <= 0 || offset + static_cast<std::size_t>(length) > code_.size()) {
      out.text = "(bad)";
      out.length = 1;
      return out;
    }
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
    out.text = text_;
    out.length = length;
    out.ebpOffset = EbpDisplacement(out.text);
    return out;
  }

 private:
  std::span<const std::uint8_t> code_;
  std::uint32_t address_;
  std::string text_;
  disassemble_info info_{};
};

}  // namespace

Instruction Disassemble(std::span<const std::uint8_t> code, std::size_t offset, std::uint32_t address) {
  return Decoder(code, address).At(offset);
}

std::vector<Instruction> DisassembleRange(std::span<const std::uint8_t> code, std::uint32_t address, std::size_t limit) {
  std::vector<Instruction> out;
  Decoder d(code, address);
  for (std::size_t offset = 0; offset < code.size() && out.size() < limit;) {
    Instruction i = d.At(offset);
    if (i.length <= 0) break;
    offset += static_cast<std::size_t>(i.length);
    out.push_back(std::move(i));
  }
  return out;
}

}  // namespace vexal::debugger
