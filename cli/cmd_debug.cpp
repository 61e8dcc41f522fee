// vexal-cli debug PROGRAM [ARGS...] [-x SCRIPT]: runs a program under Vexal's debugger (the same
// engine as the IDE's) and carries out debugging commands read one a line from SCRIPT or
// standard input. Each halt prints "stopped at FILE:LINE in FUNCTION (why)"; the end prints
// "Finished. Return code %d". On a halted debuggee also "set EXPR = VALUE" and
// "disassemble [ADDRESS]". Exit code: the program's, or 2 when the run could not start.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "debugger/engine/debug_command.h"

#ifdef _WIN32
#include <condition_variable>
#include <mutex>
#include <optional>

#include "debugger/engine/evaluator.h"
#include "debugger/engine/stack_walker.h"
#include "debugger/engine/watch_list.h"
#include "debugger/views/instruction_view.h"
#include "debugger/win32/debug_session.h"
#endif

namespace {

using namespace vexal::debugger;

#ifdef _WIN32

// Drives a DebugSession from lines of text. RunDebug parses a command and acts on the session,
// which reports back through the HeadlessDebugger callbacks; these record a halt or the end under
// lock_ and wake WaitAndShow. Starting or resuming waits for the next halt or the end before
// another command is read, because most commands need a halted program. outputLock keeps lines
// whole when Say is called from more than one thread.
std::mutex outputLock;

// Flushes after each line, so that a script reading the output through a pipe sees a halt at once.
// The text is written by length and never used as a format, so a '%' in it is harmless.
void Say(const std::string& line) {
  std::lock_guard<std::mutex> hold(outputLock);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A breakpoint asked for before the program reached its entry, kept as typed until EntryReached
// can hand it to the engine.
struct PendingBreakpoint {
  std::string file;
  std::uint32_t line;
};

// Receives the session's events and also owns the session. It has to exist first, because
// DebugSession takes it as its event receiver, so the session member is filled in after
// construction.
class HeadlessDebugger final : public SessionEvents {
 public:
  explicit HeadlessDebugger(bool verbose) : verbose_(verbose) {}

  void Log(const std::string& line) override {
    // rfind with position 0 is a starts-with test. Without -v only exceptions and debug strings
    // pass; with it every line does.
    if (verbose_ || line.rfind("Exception:", 0) == 0 || line.rfind("Output Debug String:", 0) == 0) Say(line);
  }
  void OutputString(const std::string&) override {}
  bool EntryReached() override {
    // Runs before entered_ is set, since from then on RunDebug sends new breakpoints straight to
    // SetBreakpoint instead of to pending.
    for (const PendingBreakpoint& p : pending) SetBreakpoint(p.file, p.line);
    pending.clear();
    entered_ = true;
    return true;
  }
  // Stores a copy under the lock and wakes the waiter. There is room for one halt, so a second one
  // arriving before WaitAndShow has taken the first would replace it.
  void Halted(const StopInfo& stop) override {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = stop;
    wake_.notify_all();
  }
  void Finished(int exitCode) override {
    // Printed before finished_ is set, so this line comes out before anything RunDebug prints once
    // it is woken. It also keeps lock_ and outputLock from being held together.
    Say("Finished. Return code " + std::to_string(exitCode));
    std::lock_guard<std::mutex> hold(lock_);
    finished_ = true;
    wake_.notify_all();
  }
  void Failed(const std::string& message) override { Say(message); }
  void Notice(const std::string& message) override { Say(message); }

  // Also called by EntryReached for the breakpoints that were waiting. The confirmation is read
  // back from the engine's list, so it shows the place the engine chose.
  void SetBreakpoint(const std::string& file, std::uint32_t line) {
    CommandResult r = session->Engine().Toggle(*session, file, line, true);
    if (!r.ok) {
      Say(r.message);
      return;
    }
    if (const DbgBreakpoint* b = session->Engine().Breakpoints().Find(r.breakpoint))
      Say("Breakpoint " + std::to_string(b->number) + " at " + session->Engine().BreakpointListEntry(*b));
  }

  // Waits for the next halt or the end; prints it.
  void WaitAndShow() {
    std::unique_lock<std::mutex> hold(lock_);
    // Tests the flags before waiting, so a halt that came before this call is not missed, and
    // tests them again after a wake-up without cause.
    while (!stop_ && !finished_) {
      // The time limit is needed because Failed only prints and wakes nobody. Every 100 ms the
      // next line can then notice a session that is neither active nor halted and end the wait.
      wake_.wait_for(hold, std::chrono::milliseconds(100));
      if (!session->Active() && !session->Halted() && !stop_) break;
    }
    if (stop_) {
      StopInfo s = *stop_;
      // Emptied while the lock is still held, so the next call waits for a new halt instead of
      // showing this one again.
      stop_.reset();
      // Released before printing and evaluating watches, which would otherwise keep the callbacks
      // blocked on lock_.
      hold.unlock();
      Show(s);
      ShowWatches(true);
    }
  }
  // Gives "stopped at main.c:12 in main (breakpoint 2)", or "stopped at 0x401000 (...)" where no
  // module is known for the address and so no source line.
  static void Show(const StopInfo& s) {
    if (s.reason == StopReason::kUnknownBreakpoint && !s.text.empty()) Say(s.text);
    std::string where;
    if (s.module) {
      where = s.file + ":" + std::to_string(s.line);
    } else {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%x", s.address);
      where = hex;
    }
    std::string why = s.reason == StopReason::kBreakpoint ? "breakpoint " + std::to_string(s.breakpoint)
                                                          : StopReasonWord(s.reason);
    Say("stopped at " + where + (s.function.empty() ? "" : " in " + s.function) + " (" + why + ")");
  }
  bool Finished() {
    std::lock_guard<std::mutex> hold(lock_);
    return finished_;
  }
  bool Entered() const { return entered_; }

  // Needs a halted program, which RunDebug checks first, because the expression is evaluated with
  // the current registers and function. On success the whole list is shown, not just the new
  // watch.
  void AddWatch(const std::string& text) {
    Registers r;
    (void)session->GetRegisters(r);
    EvalContext c{session->Info(), *session, r, session->Engine().CurrentFunction(), r.ebp, 10};
    std::string error = watches_.Add(c, text);
    if (!error.empty()) Say(error);
    else ShowWatches(false);
  }
  // After a halt the watches are evaluated again; a changed value says so.
  void ShowWatches(bool refresh) {
    // Returns before reading registers, so a halt without watches costs nothing.
    if (watches_.Watches().empty()) return;
    Registers r;
    (void)session->GetRegisters(r);
    EvalContext c{session->Info(), *session, r, session->Engine().CurrentFunction(), r.ebp, 10};
    if (refresh) watches_.Refresh(c);
    // Goes through the list backwards, from its last watch to its first.
    for (auto it = watches_.Watches().rbegin(); it != watches_.Watches().rend(); ++it)
      Say("watch " + it->text + " = " + it->valueText + (it->changed ? " (changed)" : ""));
  }

  std::unique_ptr<DebugSession> session;
  std::vector<PendingBreakpoint> pending;

 private:
  bool verbose_;
  bool entered_ = false;
  WatchList watches_;
  // Guards stop_ and finished_, which the callbacks write and the command loop reads.
  std::mutex lock_;
  std::condition_variable wake_;
  std::optional<StopInfo> stop_;
  bool finished_ = false;
};

// What the halted debuggee shows: the stack, the locals, a value, the registers, memory.
EvalContext Context(DebugSession& s, Registers& r) {
  (void)s.GetRegisters(r);
  return EvalContext{s.Info(), s, r, s.Engine().CurrentFunction(), r.ebp, 10};
}

// Prints each frame followed by its arguments, one a line, and nothing at all when the registers
// cannot be read.
void ShowBacktrace(DebugSession& s) {
  Registers r;
  if (!s.GetRegisters(r)) return;
  for (const StackFrame& f : WalkStack(s.Info(), s, r, s.StackBase())) {
    Say(f.text);
    for (const std::string& a : f.arguments) Say(a);
  }
}

void ShowLocals(DebugSession& s) {
  Registers r;
  EvalContext c = Context(s, r);
  if (!c.function) {
    Say("No locals: no current function");
    return;
  }
  // Before bodyStart EBP still belongs to the caller, so locals found through it would show the
  // wrong memory.
  if (r.eip < c.function->bodyStart) return;  // the frame is not set up yet
  for (const auto& l : c.function->locals) {
    // Each local is evaluated on its own by name, so one that fails gets its own text and the rest
    // are still listed.
    EvalResult e = Evaluate(c, l.name);
    std::string line = e.ok ? e.line : l.name + " = <evaluation failed>";
    // A value that spans several lines is joined into one, which keeps the output at one line for
    // each local.
    for (char& ch : line)
      if (ch == '\n') ch = ' ';
    Say(line);
  }
}

void ShowValue(DebugSession& s, const std::string& text) {
  Registers r;
  EvalContext c = Context(s, r);
  EvalResult e = Evaluate(c, text);
  Say(e.ok ? e.line : e.error);
}

// set EXPR = VALUE: the new result line, or why not.
void SetValue(DebugSession& s, const std::string& target, const std::string& value) {
  Registers r;
  EvalContext c = Context(s, r);
  EvalResult e = Assign(c, target, value);
  Say(e.ok ? e.line : e.error);
}

// The machine-instruction view's lines: the caption, then each line, the current one marked.
void ShowInstructions(DebugSession& s, bool hasAddress, std::uint32_t address) {
  Registers r;
  if (!s.GetRegisters(r)) return;
  // Without an address the listing starts from EIP. The "=>" mark follows EIP in both cases, so it
  // is absent when the listing does not reach the current instruction.
  std::uint32_t at = hasAddress ? address : r.eip;
  auto listing = ListInstructions(s.Info(), s, &s.Engine().Breakpoints(), at, r.eip, InstructionOptions{});
  if (!listing) {
    char text[64];
    std::snprintf(text, sizeof text, "Cannot read the code at 0x%x", at);
    Say(text);
    return;
  }
  Say(listing->caption);
  for (const InstructionLine& l : listing->lines)
    Say((l.hasAddress && l.address == r.eip ? "=> " : "   ") + l.text);
}

void ShowRegisters(DebugSession& s) {
  Registers r;
  if (!s.GetRegisters(r)) return;
  char text[160];
  std::snprintf(text, sizeof text, "EAX=%08X EBX=%08X ECX=%08X EDX=%08X", r.eax, r.ebx, r.ecx, r.edx);
  Say(text);
  std::snprintf(text, sizeof text, "ESI=%08X EDI=%08X EBP=%08X ESP=%08X", r.esi, r.edi, r.ebp, r.esp);
  Say(text);
  std::snprintf(text, sizeof text, "EIP=%08X EFLAGS=%08X", r.eip, r.eflags);
  Say(text);
}

// Prints rows of 16 bytes and caps the request at 4096. A count of 20 from 0x1000 gives a full row
// at 0x00001000 and one of 4 bytes at 0x00001010; zero or less prints nothing.
void ShowMemory(DebugSession& s, std::uint32_t address, int count) {
  constexpr int kRow = 16, kLimit = 4096;
  count = std::min(count, kLimit);
  for (int row = 0; row < count; row += kRow) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x:", address + row);
    std::string line = text;
    for (int i = row; i < count && i < row + kRow; ++i) {
      std::uint8_t b[1];
      if (s.Read(address + static_cast<std::uint32_t>(i), b)) {
        std::snprintf(text, sizeof text, " %02x", b[0]);
        line += text;
      } else {
        line += " ??";
      }
    }
    Say(line);
  }
}

int RunDebug(const std::vector<std::string>& args) {
  SessionOptions options;
  std::string script;
  bool verbose = false;
  std::vector<std::string> programArgs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // -x with a word after it is taken anywhere, even behind the program name. -v counts only
    // before the program: "-v a.exe -v" turns on the full log and also passes -v to a.exe.
    if (args[i] == "-x" && i + 1 < args.size()) script = args[++i];
    else if (args[i] == "-v" && options.program.empty()) verbose = true;
    else if (options.program.empty()) options.program = args[i];
    else programArgs.push_back(args[i]);
  }
  if (options.program.empty()) {
    std::cerr << "usage: vexal-cli debug PROGRAM [ARGS...] [-x SCRIPT]\n";
    return 2;
  }
  for (const std::string& a : programArgs) {
    if (!options.arguments.empty()) options.arguments += ' ';
    // The arguments become one command line, so one with a space is quoted to stay together: a and
    // "b c" give a "b c".
    options.arguments += a.find(' ') == std::string::npos ? a : "\"" + a + "\"";
  }
  options.shareStandardHandles = true;

  std::ifstream file;
  // Opened before the session exists, so a wrong script name ends with 2 and nothing is started.
  if (!script.empty()) {
    file.open(script);
    if (!file) {
      std::cerr << "Cannot read " << script << "\n";
      return 2;
    }
  }
  std::istream& in = script.empty() ? std::cin : file;

  HeadlessDebugger ui(verbose);
  ui.session = std::make_unique<DebugSession>(ui);
  DebugSession& session = *ui.session;
  bool started = false;
  // Says why when there is no program to act on, but returns false silently when it is running and
  // not halted.
  auto needHalt = [&]() {
    if (!started || ui.Finished()) {
      Say("The program is not being run.");
      return false;
    }
    return session.Halted();
  };
  std::string text;
  // The end of the input acts like quit.
  while (std::getline(in, text)) {
    DebugCommand c = ParseDebugCommand(text);
    if (!c.error.empty()) {
      Say(c.error);
      continue;
    }
    if (c.verb == DebugVerb::kNone) continue;
    if (c.verb == DebugVerb::kQuit) break;
    switch (c.verb) {
      case DebugVerb::kBreak:
        if (started && ui.Entered() && !ui.Finished()) ui.SetBreakpoint(c.file, c.line);
        else ui.pending.push_back({c.file, c.line});
        break;
      case DebugVerb::kDelete:
        if (needHalt()) {
          CommandResult r = session.Engine().Delete(session, c.number);
          Say(r.ok ? "Deleted breakpoint " + std::to_string(c.number) : r.message);
        }
        break;
      case DebugVerb::kRun: {
        // started is never cleared, so one invocation allows a single run, even after the program
        // has finished.
        if (started) {
          Say("The program is already running.");
          break;
        }
        std::string error;
        if (!session.Start(options, error)) {
          Say(error);
          return 2;
        }
        started = true;
        // Blocks until the first halt or the end, so the following script line finds the program
        // in a settled state.
        ui.WaitAndShow();
        break;
      }
      case DebugVerb::kWatch:
        if (needHalt()) ui.AddWatch(c.text);
        break;
      case DebugVerb::kSet:
        if (needHalt()) SetValue(session, c.text, c.value);
        break;
      case DebugVerb::kDisassemble:
        if (needHalt()) ShowInstructions(session, c.hasAddress, c.address);
        break;
      case DebugVerb::kBacktrace:
      case DebugVerb::kLocals:
      case DebugVerb::kPrint:
      case DebugVerb::kRegisters:
      case DebugVerb::kExamine:
        if (!needHalt()) break;
        if (c.verb == DebugVerb::kBacktrace) ShowBacktrace(session);
        else if (c.verb == DebugVerb::kLocals) ShowLocals(session);
        else if (c.verb == DebugVerb::kPrint) ShowValue(session, c.text);
        else if (c.verb == DebugVerb::kRegisters) ShowRegisters(session);
        else ShowMemory(session, c.address, c.number);
        break;
      case DebugVerb::kKill:
        if (started && !ui.Finished()) session.Stop();
        else Say("The program is not being run.");
        break;
      default: {
        if (!needHalt()) break;
        CommandResult r;
        // PrepareContinue returns no result, so success is assumed here and the other commands
        // overwrite it.
        r.ok = true;
        StepEngine& e = session.Engine();
        switch (c.verb) {
          case DebugVerb::kContinue: e.PrepareContinue(session); break;
          case DebugVerb::kStep: r = e.StepIn(session); break;
          case DebugVerb::kNext: r = e.SameLevel(session); break;
          case DebugVerb::kFinish: r = e.StepOut(session); break;
          case DebugVerb::kUntil: r = e.RunToLine(session, c.file, c.line); break;
          // A jump only moves the next statement. It prints the new position itself, as no halt
          // event will follow.
          case DebugVerb::kJump: {
            r = e.SetNextStatement(session, c.file, c.line);
            if (r.ok) {
              StopInfo s;
              e.Describe(r.address, s);
              s.reason = StopReason::kStep;
              Say("stopped at " + s.file + ":" + std::to_string(r.line) + " in " + s.function + " (jump)");
            } else {
              Say(r.message);
            }
            // Goes on with the outer while loop, and so passes by the Resume below, which would
            // set the program running.
            continue;
          }
          default: break;
        }
        if (!r.ok) {
          Say(r.message);
          break;
        }
        // The target line is the current one, so resuming would run past it. The text has to match
        // the engine's message exactly.
        if (r.message == "already there") break;
        if (session.Resume()) ui.WaitAndShow();
        break;
      }
    }
  }
  if (started && !ui.Finished()) session.Stop();
  session.Stop();
  // The program's code counts only once Finished has been reported; with no run at all the result
  // is 0.
  return ui.Finished() ? session.ExitCode() : 0;
}

#else

// Keeps the command registered in other builds, so that it explains itself instead of being
// unknown.
int RunDebug(const std::vector<std::string>&) {
  std::cerr << "vexal-cli debug runs programs under the Win32 debugging interface: use the Windows build\n";
  return 2;
}

#endif

}  // namespace

VEXAL_CLI_COMMAND("debug", "debug PROGRAM [ARGS...] [-x SCRIPT]   run a program under the debugger, commands one a line", RunDebug);
