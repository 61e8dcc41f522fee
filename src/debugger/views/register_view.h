// The machine state as the registers page shows it: the nine main registers in hexadecimal
// ("0x%lx") or decimal, each marked when it changed since the previous halt, the flag bits as
// check marks, and the one-text summary the exception dialog shows.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "debugger/engine/registers.h"

namespace vexal::debugger {

struct RegisterRow {
  std::string name;   // "eax"
  std::string value;  // "0x401000" or "4198400"
  bool changed = false;
};

struct FlagRow {
  std::string name;   // "Carry", ..., "Single step"
  unsigned bit = 0;
  bool set = false;
  bool changed = false;
};

[[nodiscard]] std::vector<RegisterRow> RegisterRows(const Registers& now, const std::optional<Registers>& before,
                                                    bool hex);
[[nodiscard]] std::vector<FlagRow> FlagRows(const Registers& now, const std::optional<Registers>& before);
// The floating-point registers as the FPU page shows them ("[0]" to "[7]", each an 80-bit
// extended real) and the MMX page ("mm0" to "mm7", the low 64 bits of the same registers), each
// marked when it changed since the previous halt.
using FloatRegisters = std::array<std::uint8_t, 80>;
[[nodiscard]] double ExtendedToDouble(std::span<const std::uint8_t> ten);
[[nodiscard]] std::vector<RegisterRow> FpuRows(const FloatRegisters& now, const std::optional<FloatRegisters>& before);
[[nodiscard]] std::vector<RegisterRow> MmxRows(const FloatRegisters& now, const std::optional<FloatRegisters>& before);

// "EIP=%08x\tESP=%08x\nEBP=%08x\tESI=%08x\nEDI=%08x\tEAX=%08x\nEBX=%08x\tECX=%08x"
[[nodiscard]] std::string RegisterSummary(const Registers& r);

}  // namespace vexal::debugger
