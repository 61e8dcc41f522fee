// The machine-instruction view: the current function's code (or 150 bytes from an address
// outside known functions), each instruction on a line with its address, the program's own
// bytes where breakpoints patched it, the local an EBP operand names, the function a call
// reaches, optionally the source lines and the code bytes. The range is capped.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debugger/engine/breakpoint_table.h"
#include "debugger/engine/debug_target.h"

namespace vexal::dbginfo {
class DebugInfo;
}

namespace vexal::debugger {

inline constexpr std::uint32_t kLooseRange = 150;          // bytes shown outside known functions
inline constexpr std::uint32_t kMaxInstructionRange = 0x10000;
inline constexpr std::size_t kCodeBytesColumn = 50;

struct InstructionOptions {
  bool codeBytes = false;    // "Code bytes"
  bool sourceLines = false;  // "Source annotation"
  // The text of a line of the module's source; empty when unknown.
  std::function<std::string(std::uint32_t module, std::uint32_t line)> sourceText;
};

struct InstructionLine {
  std::uint32_t address = 0;
  bool hasAddress = false;   // source lines have none
  std::string text;
};

struct InstructionListing {
  std::string caption;       // "Break at %x (%s)" [+ " %s" source file]
  std::uint32_t start = 0, end = 0;
  std::vector<InstructionLine> lines;
  int selected = -1;         // the line of `address`
};

// Lists the code around `address`; `breakAddress` is the last exception's address for the
// caption. Nothing when the code cannot be read.
[[nodiscard]] std::optional<InstructionListing> ListInstructions(dbginfo::DebugInfo& info, DebugTarget& t,
                                                                 const BreakpointTable* breakpoints,
                                                                 std::uint32_t address, std::uint32_t breakAddress,
                                                                 const InstructionOptions& options);

// Disassembles `count` instructions from `address` (the headless command and the benchmark).
[[nodiscard]] std::vector<InstructionLine> ListCount(dbginfo::DebugInfo& info, DebugTarget& t,
                                                     const BreakpointTable* breakpoints, std::uint32_t address,
                                                     std::size_t count);

}  // namespace vexal::debugger
