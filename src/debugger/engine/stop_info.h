// Why and where the debuggee halted, as the engine tells the user interface.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexal::debugger {

enum class StopReason {
  kBreakpoint,        // a user breakpoint
  kStep,              // a step command reached a new line
  kRunTo,             // Run to cursor reached its line
  kEntry,             // the entry function's first line at the start of the run
  kProgramStart,      // the start address of a program without debug information
  kException,         // an exception the debugger halts at
  kUnknownBreakpoint, // a breakpoint instruction no record explains
};

struct StopInfo {
  StopReason reason = StopReason::kStep;
  std::uint32_t address = 0;
  std::uint32_t module = 0;       // 0: no source
  std::uint32_t line = 0;
  std::string function;           // as the user writes it: "main", not "_main"
  std::string file;               // the module's source file name, lower case, no folder
  int breakpoint = 0;             // the user breakpoint's number for kBreakpoint
  std::string text;               // the log text of an exception or the unknown-breakpoint report
  // kException: the exception record.
  std::uint32_t exceptionCode = 0, exceptionFlags = 0;
  std::vector<std::uint32_t> parameters;
};

[[nodiscard]] const char* StopReasonWord(StopReason r);

}  // namespace vexal::debugger
