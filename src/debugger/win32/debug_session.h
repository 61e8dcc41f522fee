// One debugging run on the Win32 debugging interface. A dedicated debug thread creates (or
// attaches to) the debuggee and is the only caller of WaitForDebugEvent and ContinueDebugEvent;
// it hands control to the user interface through three events (kill, resume, running, waited
// for in that order, so a kill is never starved). While the debuggee is halted the user
// interface uses the engine and the session's DebugTarget services, then resumes or ends it.
// Ending always pumps the debuggee to its exit (bounded, terminating it when needed), joins the
// thread and closes every handle once.
#pragma once
#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/step_engine.h"
#include "debugger/profiler/profile.h"
#include "debugger/win32/debug_images.h"

namespace vexal::debugger {

// What the session reports; called on the debug thread.
class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  virtual void Log(const std::string& line) = 0;            // every debug log entry
  virtual void OutputString(const std::string& text) = 0;   // the debuggee's OutputDebugString
  // The entry function is reached: the editor's breakpoints are to be set now (the debuggee
  // is halted; the session resumes it unless the handler returns false).
  virtual bool EntryReached() = 0;
  virtual void Halted(const StopInfo& stop) = 0;
  virtual void Finished(int exitCode) = 0;                  // after "Finished. Return code %d"
  virtual void Failed(const std::string& message) = 0;      // the run could not start
  virtual void Notice(const std::string& message) = 0;      // a message for the user
};

struct SessionOptions {
  std::string program;             // path of the executable
  std::string arguments;
  std::string directory;           // start directory; empty: the current one
  bool trapAllExceptions = false;  // also halt at first-chance access violations
  DWORD attachProcess = 0;         // attach to this process id instead of starting one
  bool shareStandardHandles = false;  // the debuggee writes to our standard output
  // A profiling run: no breakpoint at the entry; from the system's breakpoint on, the debug
  // thread samples the debuggee's threads into this whenever no debug event is waiting.
  Profile* profile = nullptr;
};

inline constexpr DWORD kEndWaitMs = 1500;

class DebugSession final : public DebugTarget {
 public:
  explicit DebugSession(SessionEvents& events);
  ~DebugSession() override;
  DebugSession(const DebugSession&) = delete;
  DebugSession& operator=(const DebugSession&) = delete;

  [[nodiscard]] bool Start(const SessionOptions& options, std::string& error);
  [[nodiscard]] bool Active() const { return active_.load(); }
  [[nodiscard]] bool Halted() const { return halted_.load(); }
  // Continue from a halt ("Program is running" when not halted).
  [[nodiscard]] bool Resume();
  // Break: suspends the main thread of a running debuggee.
  [[nodiscard]] bool Break(std::string& error);
  // Ends the debuggee through its exit path (or terminates it) and joins the debug thread.
  void Stop();
  [[nodiscard]] int ExitCode() const { return exitCode_; }
  [[nodiscard]] bool HasDebugInfo() const { return !noDebugInfo_; }
  // The main thread's stack pointer when the process started: the upper end of its stack.
  [[nodiscard]] std::uint32_t StackBase() const { return stackBase_; }
  [[nodiscard]] static std::string QuotedCommandLine(const std::string& program, const std::string& arguments);

  // For the program information (while halted).
  [[nodiscard]] DWORD MainThreadId() const { return mainThreadId_; }
  [[nodiscard]] std::vector<DWORD> ThreadIds() const {
    std::vector<DWORD> ids;
    for (const auto& entry : threads_) ids.push_back(entry.first);
    return ids;
  }
  StepEngine& Engine() { return engine_; }
  dbginfo::DebugInfo& Info() { return info_; }
  const std::vector<std::string>& DebugLog() const { return log_; }

  // DebugTarget, on the thread of the last debug event.
  bool Read(std::uint32_t address, std::span<std::uint8_t> out) override;
  bool WriteCodeByte(std::uint32_t address, std::uint8_t byte) override;
  bool GetRegisters(Registers& out) override;
  bool SetRegisters(const Registers& in) override;
  // The eight floating-point registers, 10 bytes each from [0] (the machine-state window).
  [[nodiscard]] bool GetFloatingPoint(std::array<std::uint8_t, 80>& out);
  bool GuardCode(const std::vector<AddressRange>& ranges, bool on) override;
  void Report(const std::string& text) override { events_.Notice(text); }

 private:
  static DWORD WINAPI ThreadEntry(LPVOID self);
  void Run();
  bool Launch();
  void HandleEvent(const DEBUG_EVENT& ev);
  void HandleCreateProcess(const DEBUG_EVENT& ev);
  void HandleException(const DEBUG_EVENT& ev);
  void HandleLoadDll(const DEBUG_EVENT& ev);
  void HandleOutputString(const DEBUG_EVENT& ev);
  void Halt(const StopInfo& stop);
  void EndDebuggee();
  bool RedirectToExit();
  void AddLog(const std::string& line);
  HANDLE EventThread() const;
  std::string ReadText(std::uint32_t address, std::size_t max, bool wide, HANDLE process);
  std::string ExportedName(std::uint32_t base);
  void SampleThreads();  // one profiler stop (debug_session_profile.cpp)

  SessionEvents& events_;
  SessionOptions options_;
  dbginfo::DebugInfo info_;
  DebugImages images_{info_};
  StepEngine engine_{info_};

  HANDLE thread_ = nullptr;
  HANDLE kill_ = nullptr, resume_ = nullptr, running_ = nullptr;
  PROCESS_INFORMATION created_{};   // our handles from CreateProcessA
  HANDLE process_ = nullptr;        // the one used for memory access (not owned separately)
  HANDLE mainThread_ = nullptr;     // from the process-creation event (the system closes it)
  DWORD processId_ = 0, mainThreadId_ = 0;
  DWORD lastProcess_ = 0, lastThread_ = 0;
  std::map<DWORD, HANDLE> threads_;  // the debuggee's threads by id (the system owns the handles)
  std::uint32_t startAddress_ = 0, imageBase_ = 0, stackBase_ = 0;
  int firstBreakpoint_ = 0;
  bool childProcess_ = false;
  bool noDebugInfo_ = false;
  bool suspendedByUser_ = false;
  DWORD continueStatus_ = DBG_CONTINUE;
  std::atomic<bool> active_{false}, halted_{false}, exited_{false};
  int exitCode_ = 0;
  std::vector<std::string> log_;
  struct GuardedRange {
    AddressRange range;
    DWORD oldProtection = 0;
  };
  std::vector<GuardedRange> guarded_;
  std::string startError_;
  HANDLE started_ = nullptr;        // set once the debuggee exists or failed to start
  bool sampling_ = false;           // a profiling run past the system's breakpoint
  bool sampleFailureTold_ = false;  // a failed suspend or resume is told once a run
};

}  // namespace vexal::debugger
