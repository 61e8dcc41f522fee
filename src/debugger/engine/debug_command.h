// The commands of a headless debugging script, one a line: "break FILE:LINE", "delete N",
// "run", "continue", "step", "next", "finish", "until FILE:LINE", "jump FILE:LINE", "kill",
// "quit"; and on a halted debuggee "locals", "print EXPR", "backtrace", "registers",
// "x ADDRESS COUNT", "watch EXPR", "set EXPR = VALUE", "disassemble [ADDRESS]". Blank lines and lines beginning with '#' are no commands.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexal::debugger {

enum class DebugVerb { kNone, kBreak, kDelete, kRun, kContinue, kStep, kNext, kFinish, kUntil, kJump, kKill, kQuit,
                       kLocals, kPrint, kBacktrace, kRegisters, kExamine, kWatch, kSet,
                       kDisassemble };

struct DebugCommand {
  DebugVerb verb = DebugVerb::kNone;
  std::string file;
  std::uint32_t line = 0;
  int number = 0;
  std::uint32_t address = 0;  // x ADDRESS COUNT (count in `number`)
  std::string text;           // print EXPR; the target of set
  std::string value;          // set: the text after "="
  bool hasAddress = false;    // disassemble ADDRESS
  std::string error;  // set when the line is no valid command
};

[[nodiscard]] DebugCommand ParseDebugCommand(std::string_view text);

}  // namespace vexal::debugger
