// The call stack of a halted debuggee: the current function, then the callers found through
// the frame-pointer chain, each with its source line and arguments. The walk follows only frame
// pointers that grow inside the stack (a damaged or cyclic chain ends it) and stops at the
// entry function, at an unreadable frame or after a depth cap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/engine/debug_target.h"

namespace vexal::dbginfo {
class DebugInfo;
struct DbgFunction;
}

namespace vexal::debugger {

inline constexpr int kMaxStackFrames = 200;

struct StackFrame {
  std::uint32_t address = 0;       // the instruction pointer, or the return address
  std::uint32_t framePointer = 0;  // the frame's EBP
  std::uint32_t module = 0;
  std::uint32_t line = 0;
  std::string function;            // the source name; empty when unknown
  std::string text;                // the stack window's line
  std::vector<std::string> arguments;  // the argument lines below it
};

// `stackBase` is the upper end of the stack (0 when unknown: the walk is then bounded by the
// depth cap and a megabyte above the stack pointer).
[[nodiscard]] std::vector<StackFrame> WalkStack(dbginfo::DebugInfo& info, DebugTarget& t, const Registers& r,
                                                std::uint32_t stackBase, int radix = 10);

// The argument lines of a function's frame: "    %10s %s %s" per argument, "    %10s" with
// "(void)" for none.
[[nodiscard]] std::vector<std::string> ArgumentLines(dbginfo::DebugInfo& info, DebugTarget& t,
                                                     const dbginfo::DbgFunction& f, std::uint32_t framePointer,
                                                     int radix = 10);

}  // namespace vexal::debugger
