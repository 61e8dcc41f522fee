// C access paths typed by the user (print, watches, the locals): an identifier followed by
// ".member", "->member" and "[index]", the index an arithmetic of numbers and access paths
// worked left to right. A real parser reads the text and names what it does not accept; the
// value is resolved against the debug information, the debuggee's memory and registers, and
// given the value texts of its type class. Formatting is bounded in depth, so cyclic types end.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "debugger/engine/debug_target.h"

namespace vexal::dbginfo {
class DebugInfo;
struct DbgFunction;
struct DbgLocal;
}

namespace vexal::debugger {

struct ValueDesc {
  std::string name;
  std::uint32_t address = 0;
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  std::uint32_t value = 0;
  bool inRegister = false;
  std::string registerName;
  std::uint32_t module = 0;      // whose type table the type belongs to
};

struct EvalContext {
  dbginfo::DebugInfo& info;
  DebugTarget& target;
  Registers regs;
  const dbginfo::DbgFunction* function = nullptr;  // the current function, null outside known code
  std::uint32_t framePointer = 0;
  int radix = 10;
};

struct EvalResult {
  bool ok = false;
  std::string error;       // "Incorrect expression\n..." or "Error evaluating\n..."
  std::string valueText;   // the value alone
  std::string line;        // "%s = %s", or "%s %s = %s" for an aggregate
  ValueDesc value;
};

inline constexpr std::size_t kMaxExpressionLength = 512;

[[nodiscard]] EvalResult Evaluate(EvalContext& c, std::string_view text);
// The same; a structure or union shows as "{ ... } 0x%x" unless `expandStructures` (the data tip
// does not expand them).
[[nodiscard]] EvalResult Evaluate(EvalContext& c, std::string_view text, bool expandStructures);
// set EXPR = VALUE: VALUE (an integer, a character constant, a real for float and double, or
// the value of another access path) is written where EXPR lives, a register variable's register
// set. Only values of a primitive, pointer or enumeration type take an assignment; a value that
// does not fit the type is refused. On success the result is EXPR's new result line.
[[nodiscard]] EvalResult Assign(EvalContext& c, std::string_view target, std::string_view value);
// The register name of a CodeView register number ("??" for others).
[[nodiscard]] std::string RegisterName(std::int32_t number);

}  // namespace vexal::debugger
