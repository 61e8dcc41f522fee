// The machine state as the registers page shows it: the nine main registers in hexadecimal
// ("0x%lx") or decimal, each marked when it changed since the previous halt, the flag bits as
// check marks, and the one-text summary the exception dialog shows.
#pragma once
#include <cstdint>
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
// "EIP=%08x\tESP=%08x\nEBP=%08x\tESI=%08x\nEDI=%08x\tEAX=%08x\nEBX=%08x\tECX=%08x"
[[nodiscard]] std::string RegisterSummary(const Registers& r);

}  // namespace vexal::debugger
