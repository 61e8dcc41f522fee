/*
 * Turns a Win32 exception code into readable text for the debugger. A code is looked up in a fixed
 * table, and one missing there is shown by its number instead. The log line wraps that name with
 * the address and the chance, while a separate test tells callers which codes to keep out of the
 * log.
 */
#include "debugger/engine/exception_text.h"

#include <array>
#include <cstdio>
#include <utility>

namespace vexal::debugger {

namespace {
constexpr std::array<std::pair<std::uint32_t, const char*>, 22> kNames{{
    {0xC0000005, "Access Violation"},
    {0x80000002, "Datatype Misalignment"},
    {0xC000008C, "Array Bound Exceeded"},
    {0xC000008D, "FP Denormal Operand"},
    {0xC000008E, "FP Divide By Zero"},
    {0xC000008F, "FP Inexact result"},
    {0xC0000090, "FP Invalid operation"},
    {0xC0000091, "FP Overflow"},
    {0xC0000092, "FP Stack Check"},
    {0xC0000093, "FP Underflow"},
    {0xC0000094, "Divide By Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC0000006, "In Page Error"},
    {0xC00000FD, "Stack overflow"},
    {0x40010003, "Terminate Thread"},
    {0x40010004, "Terminate Process"},
    {0x40010005, "Control+C"},
    {0x40010008, "Control+Break"},
    {0x000006B5, "RPC:Unknown Interface"},
    {0x000006BA, "RPC:Server Unavailable"},
    {0xC000001D, "Illegal instruction"},
}};
}  // namespace

std::string ExceptionName(std::uint32_t code) {
  for (const auto& [c, name] : kNames)
    if (c == code) return name;
  char text[40];
  // The cast makes codes with the top bit set print as negative numbers: 0xC0000001 gives "Unknown
  // (code -1073741823)".
  std::snprintf(text, sizeof text, "Unknown (code %d)", static_cast<int>(code));
  return text;
}

std::string ExceptionLogLine(std::uint32_t code, std::uint32_t address, bool firstChance) {
  char at[24];
  std::snprintf(at, sizeof at, "0x%x", address);
  return "Exception: " + ExceptionName(code) + " at address " + at +
         (firstChance ? " - First Chance" : " - Second Chance");
}

// The debugger's own patches and trap-flag steps raise these two codes, so logging them would bury
// the program's exceptions.
bool IsLoggedException(std::uint32_t code) {
  return code != kExceptionBreakpoint && code != kExceptionSingleStep;
}

}  // namespace vexal::debugger
