/*
 * Turns values in the debuggee's memory into display text. PrimitiveText reads up to eight bytes
 * at an address through the DebugTarget, joins them with Le and lets the type code choose between
 * IntegerText, RealText and StringText; for a pointer to another primitive it calls itself on the
 * target address. No state is kept between calls, so the text reflects memory at the moment of the
 * call. A failed read gives nullopt for plain characters and numbers, but a placeholder text for
 * pointers and unhandled types.
 */
#include "debugger/engine/value_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/dbginfo/dbg_types.h"

namespace vexal::debugger {

namespace {

template <std::size_t N>
bool ReadBytes(DebugTarget& t, std::uint32_t address, std::array<std::uint8_t, N>& out) {
  return t.Read(address, out);
}

// Lowest byte first, whatever the host's byte order: 34 12 gives 0x1234. n must not exceed 8, as a
// shift by 64 bits is undefined.
std::uint64_t Le(const std::uint8_t* b, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= std::uint64_t{b[i]} << (8 * i);
  return v;
}

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// "%g" with six significant digits, built from "%e" whose mantissa is the same everywhere.
std::string GeneralForm(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char e[64];
  // One digit before the point and five after make the six significant digits. Rounding has
  // already carried into the exponent here: 999999.7 becomes 1.00000e+06, so the choice of form
  // below sees 6, not 5.
  std::snprintf(e, sizeof e, "%.5e", v);
  const char* x = std::strchr(e, 'e');
  if (!x) return e;
  int exponent = std::atoi(x + 1);
  std::string sign = e[0] == '-' ? "-" : "";
  std::string digits;
  for (const char* p = e; p < x; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  std::string out;
  // The limits at which "%g" changes form with six digits: 1234567 has digits 123457 and exponent
  // 6, giving 1.23457e+06.
  if (exponent < -4 || exponent >= 6) {
    std::string mantissa = digits.substr(0, 1);
    std::string rest = digits.substr(1);
    while (!rest.empty() && rest.back() == '0') rest.pop_back();
    if (!rest.empty()) mantissa += "." + rest;
    char ex[16];
    std::snprintf(ex, sizeof ex, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out = mantissa + ex;
  } else {
    // Six significant digits placed around the point.
    std::string whole, fraction;
    if (exponent >= 0) {
      whole = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
      fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
      whole = "0";
      // For -0.05 the digits are 500000 and the exponent -2, so one zero goes in front: 0500000,
      // trimmed to 05, and with the sign -0.05.
      fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    out = whole + (fraction.empty() ? "" : "." + fraction);
  }
  return sign + out;
}

}  // namespace

std::string RealText(double v) {
  // Negative zero compares equal too and loses its sign.
  if (v == 0.0) return "0.0";
  std::string text;
  // Fifteen decimals would show a smaller value as zeros, and the upper limit keeps the text well
  // inside the buffer. NaN fails both comparisons and so reaches GeneralForm.
  if (v >= 1e-15 && v <= 1e15) {
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.15f", v);
    text = fixed;
  } else {
    text = GeneralForm(v);
  }
  // One zero stays after the point, so 3 reads 3.0 and 2.5 reads 2.5. Text with an exponent is
  // left alone, because trimming 1.5e+20 would change its value.
  if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
    while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  }
  return text;
}

std::string IntegerText(std::int64_t v, bool isSigned, int radix, int bytes) {
  char text[40];
  // A negative value arrives sign-extended to 64 bits; the mask cuts it to its own width, so a
  // two-byte -1 prints as 0xffff. Eight bytes need their own case because shifting by 64 is
  // undefined. Only hexadecimal output uses the mask.
  std::uint64_t mask = bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  if (radix == 16) std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(static_cast<std::uint64_t>(v) & mask));
  else if (isSigned) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  else std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(v));
  return text;
}

// Reads byte by byte, so a string that runs into unreadable memory still shows its readable part.
// `read` receives the bytes fetched, terminator included: 3 for "ab". An unreadable address gives
// empty quotes and 0.
std::string StringText(DebugTarget& t, std::uint32_t address, int* read) {
  std::string out = "\"";
  int count = 0, written = 0;
  while (written < kStringPreview) {
    std::array<std::uint8_t, 1> c{};
    if (!t.Read(address + static_cast<std::uint32_t>(count), c)) break;
    ++count;
    if (c[0] == 0) break;
    switch (c[0]) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      default:
        // The escape number is decimal, not octal: byte 27 becomes \27. Bytes from 128 up pass
        // through unchanged.
        if (c[0] < 32) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\%02d", c[0]);
          out += esc;
        } else {
          out.push_back(static_cast<char>(c[0]));
        }
    }
    ++written;
  }
  if (read) *read = count;
  return out + "\"";
}

std::optional<std::string> PrimitiveText(DebugTarget& t, const dbginfo::DbgTypes& types, std::uint32_t address,
                                         std::uint32_t type, int radix) {
  std::array<std::uint8_t, 8> b{};
  auto bytes = [&](std::size_t n) { return t.Read(address, std::span(b.data(), n)); };
  char text[64];
  switch (type) {
    case 0x10:
    case 0x70:
      if (!bytes(1)) return std::nullopt;
      // A zero byte is shown as a space, since a NUL in the buffer would end the text before the
      // closing quote.
      std::snprintf(text, sizeof text, "%d '%c'", static_cast<int>(static_cast<std::int8_t>(b[0])), b[0] ? b[0] : ' ');
      return text;
    case 0x20:
      if (!bytes(1)) return std::nullopt;
      std::snprintf(text, sizeof text, "%u '%c'", static_cast<unsigned>(b[0]), b[0] ? b[0] : ' ');
      return text;
    case 0x11:
    case 0x72:
      if (!bytes(2)) return std::nullopt;
      // The narrowing cast restores the sign that Le drops: FF FF is 65535 there and -1 here.
      return IntegerText(static_cast<std::int16_t>(Le(b.data(), 2)), true, radix, 2);
    case 0x21:
    case 0x73:
      if (!bytes(2)) return std::nullopt;
      return IntegerText(static_cast<std::uint16_t>(Le(b.data(), 2)), false, radix);
    case 0x40: {
      if (!bytes(4)) return std::nullopt;
      float f;
      std::uint32_t w = static_cast<std::uint32_t>(Le(b.data(), 4));
      std::memcpy(&f, &w, 4);
      // Widening to double exposes the float's rounding: 0.1 stored as a float reads
      // 0.100000001490116.
      return RealText(f);
    }
    case 0x41: {
      if (!bytes(8)) return std::nullopt;
      double d;
      std::uint64_t w = Le(b.data(), 8);
      std::memcpy(&d, &w, 8);
      return RealText(d);
    }
    case 0x76:
      if (!bytes(8)) return std::nullopt;
      return IntegerText(static_cast<std::int64_t>(Le(b.data(), 8)), true, radix);
    case 0x410:
    case 0x420:
    case 0x470: {
      if (!bytes(4)) return "<Uninitialized pointer>";
      std::uint32_t p = static_cast<std::uint32_t>(Le(b.data(), 4));
      if (!p) return "NULL";
      return Hex(p) + " " + StringText(t, p);
    }
    case 0x403: {
      if (!bytes(4)) return "void * <uninitialized pointer";
      std::uint32_t p = static_cast<std::uint32_t>(Le(b.data(), 4));
      return p ? "void * " + Hex(p) : "void * NULL";
    }
    default:
      break;
  }
  if (type < 0x1000 && (type & 0xF00) != 0 && dbginfo::PrimitivePointee(type)) {
    std::string name(dbginfo::PrimitiveName(dbginfo::PrimitivePointee(type)));
    if (!bytes(4)) return name;
    std::uint32_t p = static_cast<std::uint32_t>(Le(b.data(), 4));
    if (!p) return name + " * " + Hex(address) + " = NULL";
    // nullopt from the inner call means the target could not be read; it becomes a bad-address
    // text, so the outer call still returns a value.
    auto pointee = PrimitiveText(t, types, p, dbginfo::PrimitivePointee(type), radix);
    return name + " * " + Hex(address) + " = " + (pointee ? *pointee : "<bad address " + Hex(p) + ">");
  }
  // Types not handled above are shown as a signed four-byte integer: FE FF FF FF gives -2, or
  // 0xfffffffe with radix 16.
  if (address == 0) return "NULL";
  if (!bytes(4)) return "<bad address " + Hex(address) + ">";
  return IntegerText(static_cast<std::int32_t>(Le(b.data(), 4)), true, radix, 4);
}

}  // namespace vexal::debugger
