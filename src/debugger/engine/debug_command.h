// The commands of a headless debugging script, one a line: "break FILE:LINE", "delete N",
// "run", "continue", "step", "next", "finish", "until FILE:LINE", "jump FILE:LINE", "kill",
// "quit". Blank lines and lines beginning with '#' are no commands.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexal::debugger {

enum class DebugVerb { kNone, kBreak, kDelete, kRun, kContinue, kStep, kNext, kFinish, kUntil, kJump, kKill, kQuit };

struct DebugCommand {
  DebugVerb verb = DebugVerb::kNone;
  std::string file;
  std::uint32_t line = 0;
  int number = 0;
  std::string error;  // set when the line is no valid command
};

[[nodiscard]] DebugCommand ParseDebugCommand(std::string_view text);

}  // namespace vexal::debugger
