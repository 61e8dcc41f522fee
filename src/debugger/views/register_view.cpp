#include "debugger/views/register_view.h"

#include <array>
#include <cstdio>

namespace vexal::debugger {

namespace {

struct RegisterField {
  const char* name;
  std::uint32_t Registers::*field;
};

constexpr std::array<RegisterField, 9> kShown{{{"eax", &Registers::eax}, {"ebx", &Registers::ebx},
                                               {"ecx", &Registers::ecx}, {"edx", &Registers::edx},
                                               {"esi", &Registers::esi}, {"edi", &Registers::edi},
                                               {"eip", &Registers::eip}, {"esp", &Registers::esp},
                                               {"ebp", &Registers::ebp}}};

struct FlagField {
  const char* name;
  unsigned bit;
};

constexpr std::array<FlagField, 6> kFlags{{{"Carry", 0}, {"Parity", 2}, {"Zero", 6}, {"Sign", 7},
                                           {"Ovfl.", 11}, {"Single step", 8}}};

}  // namespace

std::vector<RegisterRow> RegisterRows(const Registers& now, const std::optional<Registers>& before, bool hex) {
  std::vector<RegisterRow> out;
  for (const RegisterField& f : kShown) {
    char text[24];
    std::uint32_t v = now.*f.field;
    std::snprintf(text, sizeof text, hex ? "0x%lx" : "%lu", static_cast<unsigned long>(v));
    out.push_back({f.name, text, before && (*before).*f.field != v});
  }
  return out;
}

std::vector<FlagRow> FlagRows(const Registers& now, const std::optional<Registers>& before) {
  std::vector<FlagRow> out;
  for (const FlagField& f : kFlags) {
    bool set = (now.eflags >> f.bit & 1U) != 0;
    out.push_back({f.name, f.bit, set, before && ((before->eflags >> f.bit & 1U) != 0) != set});
  }
  return out;
}

std::string RegisterSummary(const Registers& r) {
  char text[160];
  std::snprintf(text, sizeof text, "EIP=%08x\tESP=%08x\nEBP=%08x\tESI=%08x\nEDI=%08x\tEAX=%08x\nEBX=%08x\tECX=%08x",
                r.eip, r.esp, r.ebp, r.esi, r.edi, r.eax, r.ebx, r.ecx);
  return text;
}

}  // namespace vexal::debugger
