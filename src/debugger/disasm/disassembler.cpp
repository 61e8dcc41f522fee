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

int Append(void* stream, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *static_cast<std::string*>(stream) += text;
  return n;
}

int AppendStyled(void* stream, enum disassembler_style, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  *static_cast<std::string*>(stream) += text;
  return n;
}

void PrintAddress(bfd_vma address, struct disassemble_info* info) {
  info->fprintf_func(info->stream, "0x%lx", static_cast<unsigned long>(address & 0xFFFFFFFFu));
}

}  // namespace

std::optional<std::int32_t> EbpDisplacement(const std::string& text) {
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

Instruction Disassemble(std::span<const std::uint8_t> code, std::size_t offset, std::uint32_t address) {
  Instruction out;
  if (offset >= code.size()) return out;
  std::string text;
  disassemble_info info;
  init_disassemble_info(&info, &text, Append, AppendStyled);
  info.arch = bfd_arch_i386;
  info.mach = bfd_mach_i386_i386;
  info.buffer = const_cast<bfd_byte*>(code.data());
  info.buffer_length = code.size();
  info.buffer_vma = address;
  info.print_address_func = PrintAddress;
  disassemble_init_for_target(&info);
  static const disassembler_ftype decode = disassembler(bfd_arch_i386, false, bfd_mach_i386_i386, nullptr);
  if (!decode) return out;
  int length = decode(address + offset, &info);
  if (length <= 0 || offset + static_cast<std::size_t>(length) > code.size()) {
    out.text = "(bad)";
    out.length = 1;
    return out;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  out.text = std::move(text);
  out.length = length;
  out.ebpOffset = EbpDisplacement(out.text);
  return out;
}

}  // namespace vexal::debugger
