// The debuggee's integer and control registers as the engine sees them, independent of the
// system's context record. The session copies them to and from the halted thread.
#pragma once
#include <cstdint>
#include <optional>

namespace vexal::debugger {

inline constexpr std::uint32_t kTrapFlag = 0x100;

struct Registers {
  std::uint32_t eax = 0, ecx = 0, edx = 0, ebx = 0, esp = 0, ebp = 0, esi = 0, edi = 0;
  std::uint32_t eip = 0, eflags = 0;

  // 0 to 7 in the processor's numbering: EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI.
  [[nodiscard]] std::optional<std::uint32_t> ByNumber(unsigned n) const {
    switch (n) {
      case 0: return eax;
      case 1: return ecx;
      case 2: return edx;
      case 3: return ebx;
      case 4: return esp;
      case 5: return ebp;
      case 6: return esi;
      case 7: return edi;
      default: return std::nullopt;
    }
  }
  void SetTrap(bool on) { eflags = on ? (eflags | kTrapFlag) : (eflags & ~kTrapFlag); }
};

}  // namespace vexal::debugger
