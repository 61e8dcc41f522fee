#include "debugger/engine/debug_command.h"

#include <array>
#include <charconv>
#include <utility>

namespace vexal::debugger {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

template <typename T>
bool Number(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

// A decimal number or "0x" and hexadecimal digits, at most 32 bits.
bool Address(std::string_view where, std::uint32_t& out) {
  unsigned long long address = 0;
  int base = where.rfind("0x", 0) == 0 || where.rfind("0X", 0) == 0 ? 16 : 10;
  if (base == 16) where.remove_prefix(2);
  auto [end, ec] = std::from_chars(where.data(), where.data() + where.size(), address, base);
  if (where.empty() || ec != std::errc() || end != where.data() + where.size() || address > 0xFFFFFFFFull) return false;
  out = static_cast<std::uint32_t>(address);
  return true;
}

constexpr std::array<std::pair<std::string_view, DebugVerb>, 19> kVerbs{{
    {"break", DebugVerb::kBreak}, {"delete", DebugVerb::kDelete}, {"run", DebugVerb::kRun},
    {"continue", DebugVerb::kContinue}, {"step", DebugVerb::kStep}, {"next", DebugVerb::kNext},
    {"finish", DebugVerb::kFinish}, {"until", DebugVerb::kUntil}, {"jump", DebugVerb::kJump},
    {"kill", DebugVerb::kKill}, {"quit", DebugVerb::kQuit}, {"locals", DebugVerb::kLocals},
    {"print", DebugVerb::kPrint}, {"backtrace", DebugVerb::kBacktrace}, {"registers", DebugVerb::kRegisters},
    {"x", DebugVerb::kExamine}, {"watch", DebugVerb::kWatch}, {"set", DebugVerb::kSet},
    {"disassemble", DebugVerb::kDisassemble},
}};
}  // namespace

DebugCommand ParseDebugCommand(std::string_view text) {
  DebugCommand c;
  text = Trim(text);
  if (text.empty() || text.front() == '#') return c;
  std::size_t space = text.find_first_of(" \t");
  std::string_view word = text.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
  for (const auto& [name, verb] : kVerbs)
    if (word == name) c.verb = verb;
  switch (c.verb) {
    case DebugVerb::kNone:
      c.error = "Unknown command: " + std::string(word);
      return c;
    case DebugVerb::kBreak:
    case DebugVerb::kUntil:
    case DebugVerb::kJump: {
      std::size_t colon = rest.rfind(':');
      if (colon == std::string_view::npos || colon == 0 || !Number(rest.substr(colon + 1), c.line)) {
        c.error = std::string(word) + " needs FILE:LINE";
        c.verb = DebugVerb::kNone;
        return c;
      }
      c.file = std::string(rest.substr(0, colon));
      return c;
    }
    case DebugVerb::kPrint:
    case DebugVerb::kWatch:
      if (rest.empty()) {
        c.error = std::string(word) + " needs an expression";
        c.verb = DebugVerb::kNone;
      }
      c.text = std::string(rest);
      return c;
    case DebugVerb::kSet: {
      std::size_t equals = rest.find('=');
      if (equals == std::string_view::npos || Trim(rest.substr(0, equals)).empty() ||
          Trim(rest.substr(equals + 1)).empty()) {
        c.error = "set needs EXPR = VALUE";
        c.verb = DebugVerb::kNone;
        return c;
      }
      c.text = std::string(Trim(rest.substr(0, equals)));
      c.value = std::string(Trim(rest.substr(equals + 1)));
      return c;
    }
    case DebugVerb::kDisassemble: {
      if (rest.empty()) return c;
      std::uint32_t address = 0;
      if (!Address(rest, address)) {
        c.error = "disassemble needs an address";
        c.verb = DebugVerb::kNone;
        return c;
      }
      c.address = address;
      c.hasAddress = true;
      return c;
    }
    case DebugVerb::kExamine: {
      std::size_t gap = rest.find_first_of(" \t");
      std::string_view where = rest.substr(0, gap);
      std::string_view count = gap == std::string_view::npos ? std::string_view() : Trim(rest.substr(gap));
      if (!Address(where, c.address) || !Number(count, c.number)) {
        c.error = "x needs ADDRESS COUNT";
        c.verb = DebugVerb::kNone;
        return c;
      }
      return c;
    }
    case DebugVerb::kDelete:
      if (!Number(rest, c.number)) {
        c.error = "delete needs a breakpoint number";
        c.verb = DebugVerb::kNone;
      }
      return c;
    default:
      if (!rest.empty()) {
        c.error = std::string(word) + " takes no arguments";
        c.verb = DebugVerb::kNone;
      }
      return c;
  }
}

}  // namespace vexal::debugger
