// A debuggee made of a byte map and one register set: the sample program loaded at its base,
// its code bytes set by each test, and a log of what the engine did to it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbginfo/sample_image.h"
#include "debugger/engine/debug_target.h"

namespace vexal::testing {

class FakeDebuggee : public debugger::DebugTarget {
 public:
  bool Read(std::uint32_t address, std::span<std::uint8_t> out) override;
  bool WriteCodeByte(std::uint32_t address, std::uint8_t byte) override;
  bool GetRegisters(debugger::Registers& out) override { out = regs; return true; }
  bool SetRegisters(const debugger::Registers& in) override { regs = in; return true; }
  bool GuardCode(const std::vector<debugger::AddressRange>& ranges, bool on) override {
    guarded = on ? ranges : std::vector<debugger::AddressRange>{};
    return true;
  }
  void Report(const std::string& text) override { reports.push_back(text); }

  std::uint8_t Byte(std::uint32_t address) const { return memory.at(address); }
  bool Trap() const { return (regs.eflags & debugger::kTrapFlag) != 0; }

  std::map<std::uint32_t, std::uint8_t> memory;
  debugger::Registers regs;
  std::vector<debugger::AddressRange> guarded;
  std::vector<std::string> reports;
};

// The sample program with the test's code, read into `info` and loaded into `debuggee`.
struct LoadedSample {
  static constexpr std::uint32_t kDllFunctions = 0x10000000;  // where import slots point
  explicit LoadedSample(const std::map<std::uint32_t, std::vector<std::uint8_t>>& code);
  std::uint32_t Address(const char* function, std::uint32_t offset = 0);
  std::uint32_t Stub(const char* coffName) { return info.CoffSymbolAddress(coffName).value(); }

  SampleProgram sample;
  dbginfo::DebugInfo info;
  FakeDebuggee debuggee;
  std::uint32_t base = 0x400000;
};

}  // namespace vexal::testing
