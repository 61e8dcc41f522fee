/*
 * Resolves typed text to an address in the debugged program, then reads memory there and lays it
 * out as text lines. ParseMemoryAddress tries its forms in a fixed order and the first match wins.
 * Dump holds the bytes as ints so that -1 can stand for an unreadable one, and stores them in
 * previous_ for the next call to compare with. The lines are keyed by start address, so Forget has
 * to come between dumps of different line widths: vectors of unequal length count as changed.
 */
#include "debugger/views/memory_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"

namespace vexal::debugger {

namespace {

constexpr int kMinByteItems = 5, kMaxByteItems = 25;

std::string Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

int Width(MemoryFormat f) { return f == MemoryFormat::kBytes ? 1 : f == MemoryFormat::kShorts ? 2 : 4; }

}  // namespace

MemoryAddress ParseMemoryAddress(EvalContext& c, std::string_view text) {
  MemoryAddress out;
  std::string t = Trimmed(text);
  // At most ten characters means at most eight digits, so the value fits 32 bits: "0x401000" gives
  // 4198400. "0x" alone or a ninth digit falls through to the symbol lookup.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') && t.size() <= 10 &&
      std::all_of(t.begin() + 2, t.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; })) {
    out.ok = true;
    out.address = static_cast<std::uint32_t>(std::stoul(t.substr(2), nullptr, 16));
    return out;
  }
  if (const dbginfo::DbgSymbol* s = c.info.FindSymbol(t); s && !s->IsFunction()) {
    out.ok = true;
    out.address = s->value;
    return out;
  }
  if (c.function) {
    // A local held in a register has no address to dump, so it ends in the error below. For the
    // others the unsigned sum wraps, so an offset of -8 from 0x12FF70 gives 0x12FF68.
    if (const dbginfo::DbgLocal* l = dbginfo::DebugInfo::FindLocal(*c.function, t); l && !l->InRegister()) {
      out.ok = true;
      out.address = c.framePointer + static_cast<std::uint32_t>(l->value);
      return out;
    }
  }
  out.error = "Symbol '" + t + "' not found";
  return out;
}

// With 80 characters this gives (80 - 8) / 4 = 18 bytes, 14 shorts or 8 longs. The lower bounds
// keep a very narrow list from yielding zero or a negative count.
int MemoryItemsPerLine(MemoryFormat f, int widthChars) {
  switch (f) {
    case MemoryFormat::kBytes:
      // " %6X " is 8 characters; each byte takes "%02x " and its character: 4.
      return std::clamp((widthChars - 8) / 4, kMinByteItems, kMaxByteItems);
    case MemoryFormat::kShorts: return std::max((widthChars - 6) / 5, 1);
    default: return std::max((widthChars - 6) / 9, 1);
  }
}

std::vector<MemoryLine> MemoryDump::Dump(DebugTarget& t, std::uint32_t address, MemoryFormat f, bool decimal,
                                         int itemsPerLine, int lines) {
  std::vector<MemoryLine> out;
  const int width = Width(f);
  const std::uint32_t perLine = static_cast<std::uint32_t>(std::max(itemsPerLine, 1) * width);
  std::uint32_t total = std::min<std::uint32_t>(perLine * static_cast<std::uint32_t>(std::max(lines, 1)), kMaxMemoryDump);
  // Only whole lines are produced: with 25 bytes per line the 4096 limit allows 163 lines, 4075
  // bytes.
  for (std::uint32_t at = 0; at + perLine <= total || (at == 0 && total > 0); at += perLine) {
    std::uint32_t lineAddress = address + at;
    std::vector<int> bytes(perLine, -1);
    std::vector<std::uint8_t> block(perLine);
    if (t.Read(lineAddress, block)) {
      for (std::uint32_t k = 0; k < perLine; ++k) bytes[k] = block[k];
    } else {
      // The block read failed as a whole, so each byte is tried alone; a line that runs into
      // unreadable memory keeps its readable part.
      for (std::uint32_t k = 0; k < perLine; ++k) {
        std::uint8_t one[1];
        if (t.Read(lineAddress + k, one)) bytes[k] = one[0];
      }
    }
    char text[32];
    std::snprintf(text, sizeof text, " %6X ", lineAddress);
    MemoryLine line{lineAddress, text, false};
    for (std::uint32_t k = 0; k < perLine; k += static_cast<std::uint32_t>(width)) {
      bool readable = true;
      std::uint32_t v = 0;
      // The target is little-endian, so the highest byte is taken first: bytes 34 12 become
      // 0x1234.
      for (int b = width - 1; b >= 0; --b) {
        int byte = bytes[k + static_cast<std::uint32_t>(b)];
        if (byte < 0) readable = false;
        v = v << 8 | static_cast<std::uint32_t>(byte < 0 ? 0 : byte);
      }
      if (!readable) {
        // One unreadable byte hides its whole item. The question marks are as wide as the number
        // would be, which keeps the columns aligned.
        line.text += std::string(static_cast<std::size_t>(decimal ? (width == 1 ? 3 : width == 2 ? 5 : 10) : width * 2), '?') + " ";
        continue;
      }
      if (decimal) std::snprintf(text, sizeof text, width == 1 ? "%3u " : width == 2 ? "%5u " : "%10u ", v);
      else std::snprintf(text, sizeof text, width == 1 ? "%02x " : width == 2 ? "%04X " : "%08X ", v);
      line.text += text;
    }
    if (f == MemoryFormat::kBytes)
      for (int b : bytes) line.text += b < 0 ? '?' : b < 32 ? '.' : static_cast<char>(b);
    auto was = previous_.find(lineAddress);
    line.changed = was != previous_.end() && was->second != bytes;
    previous_[lineAddress] = std::move(bytes);
    out.push_back(std::move(line));
    if (total < perLine) break;
  }
  return out;
}

}  // namespace vexal::debugger
