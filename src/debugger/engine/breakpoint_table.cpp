#include "debugger/engine/breakpoint_table.h"

#include <algorithm>
#include <array>

namespace vexal::debugger {

int BreakpointTable::Insert(DebugTarget& target, DbgBreakpoint record) {
  auto it = patches_.find(record.address);
  if (it == patches_.end()) {
    std::array<std::uint8_t, 1> byte{};
    if (!target.Read(record.address, byte)) return 0;
    // A 0xCC of the program's own is kept as it is; its "replaced byte" is itself.
    if (byte[0] != kBreakpointOpcode && !target.WriteCodeByte(record.address, kBreakpointOpcode)) return 0;
    it = patches_.emplace(record.address, Patch{byte[0], 0, true}).first;
  }
  ++it->second.records;
  record.number = (record.flags & BP_USER) ? ++lastUser_ : -++lastOwn_;
  records_.insert(records_.begin(), record);
  return record.number;
}

bool BreakpointTable::Remove(DebugTarget& target, int number) {
  auto rec = std::find_if(records_.begin(), records_.end(), [&](const DbgBreakpoint& b) { return b.number == number; });
  if (rec == records_.end()) return false;
  std::uint32_t address = rec->address;
  records_.erase(rec);
  auto it = patches_.find(address);
  if (it == patches_.end()) return true;
  if (--it->second.records > 0) return true;
  bool ok = !it->second.armed || it->second.savedByte == kBreakpointOpcode ||
            target.WriteCodeByte(address, it->second.savedByte);
  patches_.erase(it);
  return ok;
}

void BreakpointTable::Clear(DebugTarget* target) {
  if (target)
    for (const auto& [address, patch] : patches_)
      if (patch.armed && patch.savedByte != kBreakpointOpcode)
        (void)target->WriteCodeByte(address, patch.savedByte);
  patches_.clear();
  records_.clear();
}

DbgBreakpoint* BreakpointTable::Find(int number) {
  for (DbgBreakpoint& b : records_)
    if (b.number == number) return &b;
  return nullptr;
}

DbgBreakpoint* BreakpointTable::FindByAddress(std::uint32_t address) {
  for (DbgBreakpoint& b : records_)
    if (b.address == address) return &b;
  return nullptr;
}

std::vector<int> BreakpointTable::NumbersAt(std::uint32_t address) const {
  std::vector<int> out;
  for (const DbgBreakpoint& b : records_)
    if (b.address == address) out.push_back(b.number);
  return out;
}

DbgBreakpoint* BreakpointTable::FindByModuleLine(std::uint32_t module, std::uint32_t line, bool userOnly) {
  for (DbgBreakpoint& b : records_)
    if (b.module == module && b.line == line && (!userOnly || b.Has(BP_USER))) return &b;
  return nullptr;
}

std::optional<std::uint8_t> BreakpointTable::SavedByte(std::uint32_t address) const {
  auto it = patches_.find(address);
  if (it == patches_.end()) return std::nullopt;
  return it->second.savedByte;
}

bool BreakpointTable::Disarm(DebugTarget& target, std::uint32_t address) {
  auto it = patches_.find(address);
  if (it == patches_.end() || !it->second.armed) return false;
  if (it->second.savedByte != kBreakpointOpcode && !target.WriteCodeByte(address, it->second.savedByte))
    return false;
  it->second.armed = false;
  return true;
}

bool BreakpointTable::Rearm(DebugTarget& target, std::uint32_t address) {
  auto it = patches_.find(address);
  if (it == patches_.end() || it->second.armed) return false;
  if (!target.WriteCodeByte(address, kBreakpointOpcode)) return false;
  it->second.armed = true;
  return true;
}

void BreakpointTable::Unpatch(std::uint32_t address, std::span<std::uint8_t> bytes) const {
  auto it = patches_.lower_bound(address);
  for (; it != patches_.end() && it->first - address < bytes.size(); ++it)
    if (it->second.armed) bytes[it->first - address] = it->second.savedByte;
}

}  // namespace vexal::debugger
