// Writing a value typed by the user into the halted debuggee (set EXPR = VALUE).
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/evaluator.h"

namespace vexal::debugger {

namespace {

constexpr std::uint32_t kFloat = 0x40, kDouble = 0x41;

std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

bool IsReal(std::uint32_t type) { return type == kFloat || type == kDouble; }

// Primitive integers: kind 1 signed, 2 unsigned, 3 boolean, 7 "really int" (odd: unsigned).
bool IsSignedPrimitive(std::uint32_t type) {
  std::uint32_t kind = type >> 4 & 0xF, low = type & 0xF;
  return kind == 1 || (kind == 7 && (low == 0 || low == 2 || low == 4 || low == 6));
}

// What the assignment writes: a whole number or a real.
struct Number {
  bool real = false;
  long long whole = 0;
  double fraction = 0;
};

std::optional<int> Escape(char c) {
  switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return 0;
    case '\\': return '\\';
    case '\'': return '\'';
    case '"': return '"';
    default: return std::nullopt;
  }
}

std::optional<Number> Literal(const std::string& t) {
  Number n;
  if (t.size() >= 3 && t.front() == '\'' && t.back() == '\'') {
    if (t.size() == 3 && t[1] != '\\') {
      n.whole = static_cast<unsigned char>(t[1]);
      return n;
    }
    if (t.size() == 4 && t[1] == '\\') {
      auto e = Escape(t[2]);
      if (!e) return std::nullopt;
      n.whole = *e;
      return n;
    }
    return std::nullopt;
  }
  if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+' || t[0] == '.'))
    return std::nullopt;
  errno = 0;
  char* end = nullptr;
  bool hex = t.find("0x") != std::string::npos || t.find("0X") != std::string::npos;
  if (!hex && t.find_first_of(".eE") != std::string::npos) {
    n.real = true;
    n.fraction = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(n.fraction)) return std::nullopt;
    return n;
  }
  n.whole = std::strtoll(t.c_str(), &end, 0);
  if (end != t.c_str() + t.size() || errno == ERANGE) {
    // Above LLONG_MAX: an unsigned 64-bit constant.
    errno = 0;
    unsigned long long u = std::strtoull(t.c_str(), &end, 0);
    if (end != t.c_str() + t.size() || errno == ERANGE || t[0] == '-') return std::nullopt;
    n.whole = static_cast<long long>(u);
  }
  return n;
}

// The value of another access path as a number.
std::optional<Number> PathValue(EvalContext& c, const std::string& text, std::string& error) {
  EvalResult r = Evaluate(c, text);
  if (!r.ok) {
    error = r.error;
    return std::nullopt;
  }
  const ValueDesc& v = r.value;
  Number n;
  if (IsReal(v.type)) {
    std::uint8_t bytes[8]{};
    std::uint32_t size = v.type == kFloat ? 4 : 8;
    if (!c.target.Read(v.address, std::span(bytes, size))) {
      error = "Error evaluating\n" + text;
      return std::nullopt;
    }
    n.real = true;
    if (size == 4) {
      float f;
      std::memcpy(&f, bytes, 4);
      n.fraction = f;
    } else {
      std::memcpy(&n.fraction, bytes, 8);
    }
    return n;
  }
  if (v.size < 1 || v.size > 4) {
    error = "Cannot use the value of " + text;
    return std::nullopt;
  }
  n.whole = v.type < 0x1000 && IsSignedPrimitive(v.type) && v.size < 4
                ? static_cast<long long>(static_cast<std::int32_t>(v.value << (32 - 8 * v.size)) >> (32 - 8 * v.size))
                : v.type < 0x1000 && IsSignedPrimitive(v.type) ? static_cast<std::int32_t>(v.value)
                                                               : static_cast<long long>(v.value);
  return n;
}

// Signed or not, a C programmer writes -1 for all bits set and 255 for a byte's top: both fit.
bool Fits(long long v, std::uint32_t size) {
  if (size >= 8) return true;
  long long bits = 8LL * size;
  return v >= -(1LL << (bits - 1)) && v <= (1LL << bits) - 1;
}

std::uint32_t* RegisterField(Registers& r, const std::string& name) {
  if (name == "eax") return &r.eax;
  if (name == "ecx") return &r.ecx;
  if (name == "edx") return &r.edx;
  if (name == "ebx") return &r.ebx;
  if (name == "ebp") return &r.ebp;
  if (name == "esi") return &r.esi;
  if (name == "edi") return &r.edi;
  return nullptr;
}

}  // namespace

EvalResult Assign(EvalContext& c, std::string_view targetText, std::string_view valueText) {
  EvalResult out;
  std::string target = Trim(targetText), text = Trim(valueText);
  if (target.empty() || text.empty()) {
    out.error = "Incorrect expression\nset needs EXPR = VALUE";
    return out;
  }
  EvalResult where = Evaluate(c, target);
  if (!where.ok) return where;
  const ValueDesc& v = where.value;
  const dbginfo::DbgTypes& types = c.info.TypesOf(v.module);
  std::uint32_t size = v.size;
  bool primitive = v.type < 0x1000;
  if (v.type == 3 || v.type == 0x204 || v.type == 0x205) {
    out.error = target + " cannot be assigned to";
    return out;
  }
  if (!primitive) {
    std::uint16_t leaf = types.Leaf(v.type);
    if (leaf == dbginfo::kLfProcedure) {
      out.error = target + " cannot be assigned to";
      return out;
    }
    if (leaf != dbginfo::kLfPointer && leaf != dbginfo::kLfEnum) {
      out.error = target + " is an aggregate: assign to one of its members";
      return out;
    }
    size = 4;
  }
  if (size != 1 && size != 2 && size != 4 && size != 8) {
    out.error = target + " cannot be assigned to";
    return out;
  }
  std::string error;
  std::optional<Number> n = Literal(text);
  if (!n && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) n = PathValue(c, text, error);
  if (!n) {
    out.error = error.empty() ? "Incorrect expression\n" + text + " is not a value" : error;
    return out;
  }
  std::vector<std::uint8_t> bytes(size);
  if (primitive && IsReal(v.type)) {
    double d = n->real ? n->fraction : static_cast<double>(n->whole);
    if (v.type == kFloat) {
      if (std::fabs(d) > std::numeric_limits<float>::max()) {
        out.error = "Value " + text + " does not fit in " + target;
        return out;
      }
      float f = static_cast<float>(d);
      std::memcpy(bytes.data(), &f, 4);
    } else {
      std::memcpy(bytes.data(), &d, 8);
    }
  } else {
    if (n->real) {
      out.error = "Value " + text + " is not a whole number";
      return out;
    }
    if (!Fits(n->whole, size)) {
      out.error = "Value " + text + " does not fit in " + target;
      return out;
    }
    auto u = static_cast<unsigned long long>(n->whole);
    for (std::uint32_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(u >> (8 * k));
  }
  if (v.inRegister) {
    Registers r;
    std::uint32_t* field = c.target.GetRegisters(r) ? RegisterField(r, v.registerName) : nullptr;
    if (!field || size > 4) {
      out.error = "Cannot set register " + v.registerName;
      return out;
    }
    std::uint32_t word = *field;
    for (std::uint32_t k = 0; k < size; ++k)
      word = (word & ~(0xFFu << (8 * k))) | static_cast<std::uint32_t>(bytes[k]) << (8 * k);
    *field = word;
    if (!c.target.SetRegisters(r)) {
      out.error = "Cannot set register " + v.registerName;
      return out;
    }
    c.regs = r;
  } else {
    // Every byte must be there before the first is written: no half-written value.
    std::vector<std::uint8_t> old(size);
    if (!c.target.Read(v.address, old)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%x", v.address);
      out.error = std::string("Cannot write at ") + hex;
      return out;
    }
    for (std::uint32_t k = 0; k < size; ++k) {
      if (!c.target.WriteCodeByte(v.address + k, bytes[k])) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", v.address + k);
        out.error = std::string("Cannot write at ") + hex;
        return out;
      }
    }
  }
  return Evaluate(c, target);
}

}  // namespace vexal::debugger
