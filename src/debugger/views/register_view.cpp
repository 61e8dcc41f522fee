/*
 * Formats a snapshot of the processor's registers as rows and marks those that differ from an
 * earlier snapshot. The general registers and flags are driven by two tables, whose order is the
 * order of the rows. FpuRows and MmxRows read the same 80 bytes, ten per register, one as real
 * numbers and the other as 64-bit integers. Without an earlier snapshot no row is marked.
 */
#include "debugger/views/register_view.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "debugger/engine/value_text.h"

namespace vexal::debugger {

namespace {

struct RegisterField {
  const char* name;
  std::uint32_t Registers::*field;
};

// Pointers to members let one loop read the same register from both snapshots, so a new row needs
// only a new entry here.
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
    // The shift binds tighter than the mask. With eflags 0x246, bits 2 and 6 are set, so Parity
    // and Zero are on and Carry is off.
    bool set = (now.eflags >> f.bit & 1U) != 0;
    out.push_back({f.name, f.bit, set, before && ((before->eflags >> f.bit & 1U) != 0) != set});
  }
  return out;
}

double ExtendedToDouble(std::span<const std::uint8_t> ten) {
  if (ten.size() < 10) return 0;
  std::uint64_t mantissa = 0;
  for (int k = 7; k >= 0; --k) mantissa = mantissa << 8 | ten[static_cast<std::size_t>(k)];
  unsigned top = static_cast<unsigned>(ten[8]) | static_cast<unsigned>(ten[9]) << 8;
  bool negative = (top & 0x8000) != 0;
  int exponent = static_cast<int>(top & 0x7FFF);
  double v;
  if (exponent == 0x7FFF) {
    // The shift drops the integer bit; if no fraction bits remain the value is an infinity,
    // otherwise a NaN.
    v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  } else if (exponent == 0 && mantissa == 0) {
    v = 0;
  } else {
    // A zero exponent with a nonzero mantissa is scaled as exponent 1, as the format defines.
    // Values beyond a double's range come out as infinity or zero.
    v = std::ldexp(static_cast<double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
  }
  return negative ? -v : v;
}

namespace {

// Raw bytes are compared, not doubles: an unchanged NaN stays unmarked, and a change too small for
// a double is still seen. MmxRows passes 8 bytes, so a change in the sign or exponent alone does
// not mark its row.
bool SameRegister(const FloatRegisters& a, const FloatRegisters& b, std::size_t k, std::size_t bytes) {
  return std::memcmp(a.data() + 10 * k, b.data() + 10 * k, bytes) == 0;
}

}  // namespace

std::vector<RegisterRow> FpuRows(const FloatRegisters& now, const std::optional<FloatRegisters>& before) {
  std::vector<RegisterRow> out;
  for (std::size_t k = 0; k < 8; ++k) {
    double v = ExtendedToDouble(std::span(now.data() + 10 * k, 10));
    std::string text = std::isnan(v) ? "nan" : std::isinf(v) ? (v < 0 ? "-inf" : "inf") : RealText(v);
    out.push_back({"[" + std::to_string(k) + "]", text, before && !SameRegister(now, *before, k, 10)});
  }
  return out;
}

std::vector<RegisterRow> MmxRows(const FloatRegisters& now, const std::optional<FloatRegisters>& before) {
  std::vector<RegisterRow> out;
  for (std::size_t k = 0; k < 8; ++k) {
    std::uint64_t v = 0;
    for (int b = 7; b >= 0; --b) v = v << 8 | now[10 * k + static_cast<std::size_t>(b)];
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    out.push_back({"mm" + std::to_string(k), text, before && !SameRegister(now, *before, k, 8)});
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
