// The run's breakpoint records and the code patches behind them. Several records may stand at
// one address (a user breakpoint and the temporary one of Run to cursor, say); they share one
// patch that holds the replaced byte and counts its records, so removing any of them leaves the
// code intact and the last one restores the instruction.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "debugger/engine/debug_target.h"

namespace vexal::debugger {

inline constexpr std::uint8_t kBreakpointOpcode = 0xCC;

enum BreakpointFlag : std::uint32_t {
  BP_TEMPORARY = 1,
  BP_USER = 2,
  BP_NOSOURCE = 8,
  BP_STEP = 16,
  BP_STEPAFTER = 64,
};

struct DbgBreakpoint {
  int number = 0;              // user breakpoints 1, 2, ...; the engine's own -1, -2, ...; never reused
  std::uint32_t line = 0;
  std::uint32_t address = 0;
  std::uint32_t module = 0;
  std::uint32_t flags = 0;
  // A step breakpoint at a return address belongs to the frame whose stack pointer is at
  // least this; a recursive call reaching the same address deeper in the stack passes it.
  std::uint32_t frameStack = 0;
  // Step out's breakpoint belongs to the frame whose frame pointer is at least this.
  std::uint32_t frameBase = 0;
  [[nodiscard]] bool Has(std::uint32_t f) const { return (flags & f) == f; }
};

class BreakpointTable {
 public:
  // Patches the address (or joins the patch already there) and keeps the record; returns its
  // number, or 0 when the code could not be read or written.
  [[nodiscard]] int Insert(DebugTarget& target, DbgBreakpoint record);
  // Drops the record; the last record of an address restores its byte.
  bool Remove(DebugTarget& target, int number);
  // Every patch restored and every record dropped (the end of a run).
  void Clear(DebugTarget* target);

  [[nodiscard]] DbgBreakpoint* Find(int number);
  [[nodiscard]] DbgBreakpoint* FindByAddress(std::uint32_t address);
  [[nodiscard]] std::vector<int> NumbersAt(std::uint32_t address) const;
  [[nodiscard]] DbgBreakpoint* FindByModuleLine(std::uint32_t module, std::uint32_t line, bool userOnly);
  [[nodiscard]] const std::vector<DbgBreakpoint>& Records() const { return records_; }  // newest first

  // The replaced byte of a patched address.
  [[nodiscard]] std::optional<std::uint8_t> SavedByte(std::uint32_t address) const;
  [[nodiscard]] bool IsPatched(std::uint32_t address) const { return patches_.count(address) != 0; }
  // Puts the original byte back for one single step over it, and the breakpoint again after.
  bool Disarm(DebugTarget& target, std::uint32_t address);
  bool Rearm(DebugTarget& target, std::uint32_t address);
  // Overlays the replaced bytes onto code read from the debuggee.
  void Unpatch(std::uint32_t address, std::span<std::uint8_t> bytes) const;

 private:
  struct Patch {
    std::uint8_t savedByte = 0;
    int records = 0;
    bool armed = false;
  };
  std::vector<DbgBreakpoint> records_;
  std::map<std::uint32_t, Patch> patches_;
  int lastUser_ = 0, lastOwn_ = 0;
};

}  // namespace vexal::debugger
