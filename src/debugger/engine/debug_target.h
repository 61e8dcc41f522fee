// What the engine needs of a halted debuggee: its memory and the registers of the thread that
// reported the current debug event, and the code guard's page protection. The Win32 session
// implements it on the debugging interface; the tests implement it on a memory map.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "debugger/engine/registers.h"

namespace vexal::debugger {

struct AddressRange {
  std::uint32_t start = 0, end = 0;  // [start, end)
  [[nodiscard]] bool Holds(std::uint32_t a) const { return start <= a && a < end; }
};

class DebugTarget {
 public:
  virtual ~DebugTarget() = default;
  // False unless every byte was read.
  [[nodiscard]] virtual bool Read(std::uint32_t address, std::span<std::uint8_t> out) = 0;
  // One byte of code, whatever the page's protection.
  [[nodiscard]] virtual bool WriteCodeByte(std::uint32_t address, std::uint8_t byte) = 0;
  [[nodiscard]] virtual bool GetRegisters(Registers& out) = 0;
  [[nodiscard]] virtual bool SetRegisters(const Registers& in) = 0;
  // Makes the ranges inaccessible (on) or gives them their protection back (off).
  [[nodiscard]] virtual bool GuardCode(const std::vector<AddressRange>& ranges, bool on) = 0;
  // A message for the user (a failed system call and the like).
  virtual void Report(const std::string& text) = 0;
};

}  // namespace vexal::debugger
