// The engine of a debugging run: breakpoints, the source-level step commands (Step in, Same
// level, Step out, Run to cursor, Set next statement) and the decisions taken at every
// breakpoint and single-step trap, on the run's debug information and a DebugTarget. The
// session calls the event handlers on its debug thread; the user interface calls the commands
// while the debuggee is halted. The hand-over between the two orders every access.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/breakpoint_table.h"
#include "debugger/engine/debug_target.h"
#include "debugger/engine/stop_info.h"

namespace vexal::debugger {

enum class Answer { kContinue, kHalt };

struct ReturnValue {
  std::uint32_t value = 0;       // EAX after the call
  std::uint32_t function = 0;    // the function called, 0 when unknown
};

struct CommandResult {
  bool ok = false;
  std::string message;           // for the user when !ok (or a notice when ok)
  int breakpoint = 0;
  std::uint32_t line = 0, address = 0;
  bool removed = false;
};

inline constexpr std::size_t kMaxReturnValues = 10;

class StepEngine {
 public:
  explicit StepEngine(dbginfo::DebugInfo& info) : info_(info) {}

  BreakpointTable& Breakpoints() { return breakpoints_; }
  const std::vector<ReturnValue>& ReturnValues() const { return returns_; }
  // The program's code, guarded while a step runs through code without debug information.
  void SetGuardRanges(std::vector<AddressRange> ranges) { guardRanges_ = std::move(ranges); }
  [[nodiscard]] bool GuardOn() const { return guardOn_; }

  // ---- Start of the run ----
  // The temporary breakpoint at the entry function's first line (false when there is none).
  [[nodiscard]] bool PlantEntryBreakpoint(DebugTarget& t);
  // A program without debug information halts once at its start address.
  [[nodiscard]] bool PlantStartBreakpoint(DebugTarget& t, std::uint32_t startAddress);

  // ---- Debug events (debug thread) ----
  // A breakpoint exception at `address` (the 0xCC byte). `ours` is false when no record is
  // there: the engine then builds the report and the debuggee halts.
  Answer OnBreakpoint(DebugTarget& t, std::uint32_t address, StopInfo& stop);
  Answer OnSingleStep(DebugTarget& t, StopInfo& stop);
  // An access violation: true when it was the code guard's (the event is then continued).
  [[nodiscard]] bool OnGuardFault(DebugTarget& t, std::uint32_t faultAddress);
  // Any halt for an exception: the step ends, the guard goes, the position is found.
  void OnExceptionHalt(DebugTarget& t, std::uint32_t address, StopInfo& stop);

  // ---- Commands (debuggee halted) ----
  [[nodiscard]] CommandResult StepIn(DebugTarget& t) { return StartStep(t, true); }
  [[nodiscard]] CommandResult SameLevel(DebugTarget& t) { return StartStep(t, false); }
  [[nodiscard]] CommandResult StepOut(DebugTarget& t);
  // One machine instruction (Step in while the machine-instruction view has the focus).
  [[nodiscard]] CommandResult StepInstruction(DebugTarget& t);
  [[nodiscard]] CommandResult RunToLine(DebugTarget& t, const std::string& file, std::uint32_t line);
  [[nodiscard]] CommandResult SetNextStatement(DebugTarget& t, const std::string& file, std::uint32_t line);
  // F2: removes the user breakpoints of the nearest line with code, or sets one there. With
  // `keepExisting` (breakpoints re-established at the entry) an existing one stays.
  [[nodiscard]] CommandResult Toggle(DebugTarget& t, const std::string& file, std::uint32_t line,
                                     bool keepExisting = false);
  [[nodiscard]] CommandResult Delete(DebugTarget& t, int number);
  // Execute: clears the recorded return values and ends any step.
  void PrepareContinue(DebugTarget& t);
  // Before the debuggee is ended: patches and guard away.
  void EndRun(DebugTarget* t);

  // ---- Position ----
  [[nodiscard]] dbginfo::DbgFunction* CurrentFunction();
  // Makes the function holding the address current (a halt the engine did not decide).
  bool MoveTo(std::uint32_t address) { return SetPosition(address); }
  [[nodiscard]] std::uint32_t CurrentLine() const { return currentLine_; }
  // Fills module, line, function and file of an address.
  void Describe(std::uint32_t address, StopInfo& stop);
  // "0x4015b0 {file.c:3}" for a user breakpoint.
  [[nodiscard]] std::string BreakpointListEntry(const DbgBreakpoint& b) const;
  [[nodiscard]] std::string SourceName(std::uint32_t module) const;

 private:
  enum class Rule { kHalt = 0, kSingleStep = 1, kRun = 2 };
  CommandResult StartStep(DebugTarget& t, bool into);
  Rule StepDecision(DebugTarget& t, Registers& r, StopInfo& stop);
  Rule StepRule(DebugTarget& t, Registers& r);
  void PlantReturnBreakpoint(DebugTarget& t, std::uint32_t returnSlot);
  Rule PlantStepBreakpoint(DebugTarget& t, std::uint32_t address, std::uint32_t line,
                           std::uint32_t module, std::uint32_t frameStack);
  void Halted(DebugTarget& t, Registers& r);
  void ClearStep();
  bool SetPosition(std::uint32_t address);
  bool LocateAfterGuard(DebugTarget& t, const Registers& r);
  bool Guard(DebugTarget& t, bool on);
  bool Commit(DebugTarget& t, Registers& r);
  dbginfo::DbgFunction* FunctionAt(std::uint32_t address);
  std::uint16_t ExactLine(const dbginfo::DbgFunction& f, std::uint32_t address) const;
  std::optional<std::uint32_t> Word(DebugTarget& t, std::uint32_t address);
  std::string UnknownBreakpointReport(DebugTarget& t, std::uint32_t address, const Registers& r);

  dbginfo::DebugInfo& info_;
  BreakpointTable breakpoints_;
  std::vector<ReturnValue> returns_;
  std::vector<AddressRange> guardRanges_;
  bool guardOn_ = false;
  // Step state.
  bool stepping_ = false, stepInto_ = false, stepOver_ = false, stepThroughStub_ = false;
  bool instructionStep_ = false;
  bool trapForStep_ = false;                  // the step wants the next single-step trap
  std::optional<std::uint32_t> pendingRearm_; // a patch lifted for one instruction
  // Current position.
  std::uint32_t currentModule_ = 0;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> currentFunction_;  // module, index
  std::uint32_t currentLine_ = 0;
  std::uint32_t entryAddress_ = 0, startAddress_ = 0;
};

// The name as the source has it: "main" for "_main", "WinMain" for "_WinMain@16".
[[nodiscard]] std::string SourceFunctionName(const std::string& linkName);

}  // namespace vexal::debugger
