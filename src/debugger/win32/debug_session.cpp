// The debug thread, its hand-over with the user interface and the services of DebugTarget.
#include "debugger/win32/debug_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "debugger/engine/exception_text.h"

namespace vexal::debugger {

namespace {
// The wait for a debug event is bounded so that the loop gets back to the kill event about ten
// times a second.
constexpr DWORD kDebugEventWaitMs = 100;
constexpr DWORD kStartWaitMs = 60000;
constexpr std::size_t kLogLimit = 300, kLogDrop = 100;
constexpr std::size_t kOutputStringLimit = 2048;
constexpr std::size_t kDllNameLimit = 300;
constexpr DWORD kContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER | CONTEXT_SEGMENTS | CONTEXT_FLOATING_POINT;
constexpr std::uint32_t kPage = 0x1000;
constexpr int kResumeTries = 100;

// The result is cut at 511 characters, so long names are joined as strings outside this function.
std::string Format(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// A macro rather than a function, so that __LINE__ names the place of use. It must come straight
// after the failed call, before another call replaces the last error.
#define VEXAL_CALL_ERROR() Format("Error %d in %s, line %d", static_cast<int>(GetLastError()), "debug_session.cpp", __LINE__)

// System messages end in a line break, which is stripped here. An error without a message gives an
// empty string.
std::string SystemMessage(DWORD error) {
  char text[101] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                           sizeof text - 1, nullptr);
  std::string out(text, n);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The first conversion call only measures; the second fills a buffer of exactly that size.
std::string Narrow(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::uint32_t Address(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }
}  // namespace

// The quotes keep a path with spaces together as one argument: program "a b.exe" with arguments "x
// y" gives "a b.exe" in quotes followed by x y. The arguments are passed on unquoted.
std::string DebugSession::QuotedCommandLine(const std::string& program, const std::string& arguments) {
  std::string line = "\"" + program + "\"";
  if (!arguments.empty()) line += " " + arguments;
  return line;
}

DebugSession::DebugSession(SessionEvents& events) : events_(events) {}

// The debug thread uses this object, so it has to be finished before the members go.
DebugSession::~DebugSession() { Stop(); }

// Runs on the caller's thread and returns once the debug thread has reported the launch or the
// wait has run out. The failure paths go through Stop, which copes with a half-built session.
bool DebugSession::Start(const SessionOptions& options, std::string& error) {
  if (thread_) {
    error = "A debugging run is active";
    return false;
  }
  options_ = options;
  // Kill and resume reset themselves, so one signal is consumed by one pass of the loop. The other
  // two stay set: running_ must let the loop through again and again while the debuggee runs.
  kill_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  resume_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  running_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  started_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!kill_ || !resume_ || !running_ || !started_) {
    error = VEXAL_CALL_ERROR();
    Stop();
    return false;
  }
  thread_ = CreateThread(nullptr, 0, &DebugSession::ThreadEntry, this, 0, nullptr);
  if (!thread_) {
    error = VEXAL_CALL_ERROR();
    Stop();
    return false;
  }
  WaitForSingleObject(started_, kStartWaitMs);
  // Launch writes startError_ before Run sets started_, so after that signal the text can be read
  // here.
  if (!startError_.empty()) {
    error = startError_;
    Stop();
    return false;
  }
  return true;
}

// An exception must not leave a thread's entry function, as that would end the whole debugger.
DWORD WINAPI DebugSession::ThreadEntry(LPVOID self) {
  try {
    static_cast<DebugSession*>(self)->Run();
  } catch (...) {
    static_cast<DebugSession*>(self)->active_ = false;
  }
  return 0;
}

// Has to run on the debug thread: Windows delivers debug events only to the thread that created or
// attached to the process.
bool DebugSession::Launch() {
  if (options_.attachProcess) {
    if (!DebugActiveProcess(options_.attachProcess)) {
      startError_ = "Impossible to attach to debuggee";
      return false;
    }
    return true;
  }
  std::string commandLine = QuotedCommandLine(options_.program, options_.arguments);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWDEFAULT;
  BOOL inherit = FALSE;
  if (options_.shareStandardHandles) {
    // The headless command lets the program write where its own output goes.
    si.dwFlags |= STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // Two things are needed for sharing: each handle marked inheritable, and inheritance switched
    // on in the CreateProcess call.
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
      if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    inherit = TRUE;
  }
  // CreateProcess takes a writable, zero-terminated command line, hence the copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  SetLastError(0);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit, DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS,
                      nullptr, options_.directory.empty() ? nullptr : options_.directory.c_str(), &si, &created_)) {
    startError_ = "Impossible to start " + commandLine + " \n" + SystemMessage(GetLastError());
    created_ = {};
    return false;
  }
  return true;
}

// The debug thread's loop. It sleeps on three events: kill ends the debuggee, resume lets a halted
// one go on, and running leads to the next debug event. While halted, running_ is reset, so the
// thread blocks until one of the other two comes. After the loop the run's state is released here,
// on the same thread.
void DebugSession::Run() {
  if (!Launch()) {
    SetEvent(started_);
    return;
  }
  active_ = true;
  SetEvent(running_);
  SetEvent(started_);
  HANDLE waits[3] = {kill_, resume_, running_};
  while (active_) {
    // While profiling the loop does not wait: each pass without a debug event is a sample.
    const bool sampling = sampling_ && !halted_;
    // When several events are set, the lowest index is reported, so kill comes before resume and
    // resume before running.
    DWORD w = WaitForMultipleObjects(3, waits, FALSE, sampling ? 0 : INFINITE);
    // A zero wait times out when nothing is set; during sampling that is treated like the running
    // event.
    if (w == WAIT_TIMEOUT && sampling) w = WAIT_OBJECT_0 + 2;
    if (w == WAIT_OBJECT_0) {
      EndDebuggee();
      break;
    }
    if (w == WAIT_OBJECT_0 + 1) {
      halted_ = false;
      // A break by the user suspended the main thread without a debug event, so there is nothing
      // to continue: the thread is resumed instead.
      if (suspendedByUser_) {
        suspendedByUser_ = false;
        DWORD count = 0;
        for (int i = 0; i < kResumeTries; ++i) {
          // ResumeThread returns the count before the call, so 1 or less means the thread runs
          // now. A count of 3 takes three calls, returning 3, 2 and 1.
          count = ResumeThread(mainThread_);
          if (count == static_cast<DWORD>(-1) || count <= 1) break;
        }
        if (count != static_cast<DWORD>(-1) && count > 1) events_.Notice("Unable to restart the program");
      } else {
        ContinueDebugEvent(lastProcess_, lastThread_, continueStatus_);
        // A status of "not handled" left by an exception halt counts for one continue only.
        continueStatus_ = DBG_CONTINUE;
      }
      // Halt or Break had reset this event; without setting it the loop would not fetch debug
      // events again.
      SetEvent(running_);
      continue;
    }
    if (w != WAIT_OBJECT_0 + 2) break;
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, sampling ? 0 : kDebugEventWaitMs)) {
      if (sampling) SampleThreads();
      continue;
    }
    HandleEvent(ev);
  }
  ResetEvent(running_);
  active_ = false;
  halted_ = false;
  // The engine gets no target here, because the process may already be gone.
  engine_.EndRun(nullptr);
  images_.EndRun();
  // These handles exist only for a launched program; after an attach created_ is empty.
  if (created_.hThread) CloseHandle(created_.hThread);
  if (created_.hProcess) CloseHandle(created_.hProcess);
  created_ = {};
  process_ = nullptr;
  // Reported last, when the run's state is already cleared, and only if the exit was really seen.
  if (exited_) events_.Finished(exitCode_);
}

// Old lines are dropped in blocks, not one by one: with 300 lines stored, the next one removes the
// oldest 100 and leaves 201.
void DebugSession::AddLog(const std::string& line) {
  if (log_.size() + 1 > kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogDrop);
  log_.push_back(line);
  events_.Log(line);
}

// The debug event is left unanswered, which keeps the debuggee stopped. The flags change before
// the listener is told, so a Resume called from inside Halted is accepted.
void DebugSession::Halt(const StopInfo& stop) {
  halted_ = true;
  ResetEvent(running_);
  events_.Halted(stop);
}

// Events other than exceptions are answered at the end with DBG_CONTINUE. HandleException answers
// its own, since it may leave the debuggee halted.
void DebugSession::HandleEvent(const DEBUG_EVENT& ev) {
  // Run and EndDebuggee need these ids later to continue an event that was left pending.
  lastProcess_ = ev.dwProcessId;
  lastThread_ = ev.dwThreadId;
  DWORD status = DBG_CONTINUE;
  switch (ev.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
      HandleCreateProcess(ev);
      break;
    case CREATE_THREAD_DEBUG_EVENT:
      threads_[ev.dwThreadId] = ev.u.CreateThread.hThread;
      AddLog(Format("Creating thread: hThread: 0x%X,\tLocal base: 0x%X, start at 0x%X",
                    Address(ev.u.CreateThread.hThread), Address(ev.u.CreateThread.lpThreadLocalBase),
                    Address(reinterpret_cast<void*>(ev.u.CreateThread.lpStartAddress))));
      break;
    case EXIT_THREAD_DEBUG_EVENT:
      AddLog(Format("Thread 0x%x finished with code %d", ev.dwThreadId, static_cast<int>(ev.u.ExitThread.dwExitCode)));
      // The handle is just forgotten: the system closes it when the exit event is continued.
      threads_.erase(ev.dwThreadId);
      break;
    case EXIT_PROCESS_DEBUG_EVENT:
      // The end of another process must not end the run.
      if (ev.dwProcessId == processId_) {
        exitCode_ = static_cast<int>(ev.u.ExitProcess.dwExitCode);
        AddLog(Format("Exit Process: Exit code: %d", exitCode_));
        exited_ = true;
        active_ = false;
        engine_.EndRun(nullptr);
      }
      break;
    case LOAD_DLL_DEBUG_EVENT:
      HandleLoadDll(ev);
      break;
    case UNLOAD_DLL_DEBUG_EVENT:
      AddLog(Format("Unload DLL: base 0x%x", Address(ev.u.UnloadDll.lpBaseOfDll)));
      break;
    case OUTPUT_DEBUG_STRING_EVENT:
      HandleOutputString(ev);
      break;
    case RIP_EVENT:
      AddLog(Format("RIP\n + %s%d\n + %s%d", "dwError: ", static_cast<int>(ev.u.RipInfo.dwError), "dwType: ",
                    static_cast<int>(ev.u.RipInfo.dwType)));
      break;
    case EXCEPTION_DEBUG_EVENT:
      HandleException(ev);
      return;
    default:
      AddLog(Format("Debug Event:Unknown [0x%x]", ev.dwDebugEventCode));
      break;
  }
  ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
}

void DebugSession::HandleCreateProcess(const DEBUG_EVENT& ev) {
  const CREATE_PROCESS_DEBUG_INFO& c = ev.u.CreateProcessInfo;
  // Once the main process is known, a further creation event belongs to another process. It is
  // noted for its first breakpoint, and its file handle is closed because no reader takes it over.
  if (firstBreakpoint_ != 0 || processId_ != 0) {
    childProcess_ = true;
    AddLog(Format("Create Process. hProcess 0x%X", Address(c.hProcess)));
    if (c.hFile) CloseHandle(c.hFile);
    return;
  }
  process_ = options_.attachProcess ? c.hProcess : created_.hProcess;
  mainThread_ = c.hThread;
  processId_ = ev.dwProcessId;
  mainThreadId_ = ev.dwThreadId;
  threads_[ev.dwThreadId] = c.hThread;
  startAddress_ = Address(reinterpret_cast<void*>(c.lpStartAddress));
  CONTEXT initial{};
  initial.ContextFlags = CONTEXT_CONTROL;
  // The stack pointer at this moment serves as the stack base. In a launched program none of its
  // own code has pushed anything yet.
  if (GetThreadContext(c.hThread, &initial)) stackBase_ = initial.Esp;
  imageBase_ = Address(c.lpBaseOfImage);
  AddLog(Format("Create Process: hProcess 0x%X, hThread 0x%X, hFile 0x%X, image base 0x%X, debug info offset 0x%X "
                "size %d, local base 0x%X, start at 0x%X, image name 0x%X, unicode %d",
                Address(c.hProcess), Address(c.hThread), Address(c.hFile), imageBase_,
                static_cast<unsigned>(c.dwDebugInfoFileOffset), static_cast<int>(c.nDebugInfoSize),
                Address(c.lpThreadLocalBase), startAddress_, Address(c.lpImageName), c.fUnicode));
  dbginfo::ReadOutcome r;
  if (c.hFile) r = images_.ReadProgram(c.hFile, options_.program, imageBase_, options_.attachProcess != 0);
  for (const std::string& m : info_.Messages()) AddLog(m);
  info_.ClearMessages();
  noDebugInfo_ = !r.ok || !info_.HasCodeView() || info_.ModuleCount() <= 0;
  if (noDebugInfo_) {
    events_.Notice("No debugging information in " + options_.program);
    return;
  }
  const dbginfo::ImageState& p = info_.Program();
  // Protection works on whole pages, so the range is widened at both ends: code from 0x401234 to
  // 0x405010 becomes 0x401000 to 0x406000.
  std::uint32_t start = p.codeStart & ~(kPage - 1);
  std::uint32_t end = (p.codeEnd + kPage - 1) & ~(kPage - 1);
  if (end > start) engine_.SetGuardRanges({{start, end}});
}

void DebugSession::HandleLoadDll(const DEBUG_EVENT& ev) {
  const LOAD_DLL_DEBUG_INFO& d = ev.u.LoadDll;
  std::string name;
  std::uint32_t namePointer = 0;
  std::uint8_t word[4];
  // lpImageName is an address in the debuggee that holds a pointer to the name, so it takes two
  // reads. Either may be null or unreadable; the export directory is tried next.
  if (d.lpImageName && Read(Address(d.lpImageName), word)) {
    std::memcpy(&namePointer, word, 4);
    if (namePointer) name = ReadText(namePointer, kDllNameLimit, d.fUnicode != 0, process_);
  }
  std::uint32_t base = Address(d.lpBaseOfDll);
  if (name.empty()) name = ExportedName(base);
  if (name.empty()) name = " impossible to get dll name";
  std::string line = "Load DLL: " + name + Format(" Base 0x%x", base);
  if (d.hFile) {
    std::uint32_t added = images_.ReadDll(d.hFile, base, name, d.dwDebugInfoFileOffset);
    if (added) line += Format("\n + Loaded symbols for dll: %d modules", static_cast<int>(added));
  }
  for (const std::string& m : info_.Messages()) AddLog(m);
  info_.ClearMessages();
  AddLog(line);
}

// The name in the export directory of the image loaded at `base` (empty when unreadable).
std::string DebugSession::ExportedName(std::uint32_t base) {
  auto word = [this](std::uint32_t at) -> std::uint32_t {
    std::uint8_t b[4];
    if (!Read(at, b)) return 0;
    // The bytes are little-endian. The cast before the last shift keeps a high top byte out of the
    // sign bit of an int.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  };
  constexpr std::uint32_t kHeaderOffset = 0x3C, kExportDirectory = 0x78, kNameField = 12;
  // A failed read yields 0 and ends the search like a missing entry. With base 0x10000000 and a
  // header offset of 0x80, the signature is read at 0x10000080 and the export entry at 0x100000F8.
  std::uint32_t header = word(base + kHeaderOffset);
  if (!header || word(base + header) != 0x4550) return {};  // "PE\0\0"
  std::uint32_t exports = word(base + header + kExportDirectory);
  std::uint32_t nameRva = exports ? word(base + exports + kNameField) : 0;
  return nameRva ? ReadText(base + nameRva, kDllNameLimit, false, process_) : std::string();
}

// The maximum counts characters, not bytes. When a read fails, the text gathered so far is
// returned.
std::string DebugSession::ReadText(std::uint32_t address, std::size_t max, bool wide, HANDLE process) {
  std::size_t unit = wide ? 2 : 1;
  std::vector<std::uint8_t> bytes;
  // Page by page: the text may end just before an unreadable page.
  for (std::size_t done = 0; done < max * unit;) {
    // The first chunk stops at the page's end: from 0x402FF0 it is 16 bytes, and the following
    // chunks start on a page boundary.
    std::size_t room = kPage - ((address + done) & (kPage - 1));
    std::size_t n = std::min(room, max * unit - done);
    std::vector<std::uint8_t> chunk(n);
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address + done)),
                           chunk.data(), n, &got) || got != n)
      break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    done += n;
    bool ended = false;
    // Stepping by whole characters keeps a zero half of one wide character and a zero half of the
    // next from passing for the terminator.
    for (std::size_t i = 0; i + unit <= bytes.size(); i += unit)
      if (bytes[i] == 0 && (!wide || bytes[i + 1] == 0)) ended = true;
    if (ended) break;
  }
  if (wide) {
    std::wstring w;
    for (std::size_t i = 0; i + 1 < bytes.size() && w.size() < max; i += 2) {
      wchar_t c = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
      if (!c) break;
      w.push_back(c);
    }
    return Narrow(w);
  }
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!b || out.size() >= max) break;
    out.push_back(static_cast<char>(b));
  }
  return out;
}

void DebugSession::HandleOutputString(const DEBUG_EVENT& ev) {
  const OUTPUT_DEBUG_STRING_INFO& o = ev.u.DebugString;
  HANDLE process = process_;
  HANDLE other = nullptr;
  // The string lies in the memory of the process that sent it, so another process is opened just
  // for this read.
  if (ev.dwProcessId != processId_) {
    other = OpenProcess(PROCESS_VM_READ, FALSE, ev.dwProcessId);
    process = other;
  }
  std::size_t length = std::min<std::size_t>(o.nDebugStringLength, kOutputStringLimit);
  bool wide = o.fUnicode != 0;
  std::uint8_t probe[2] = {};
  SIZE_T got = 0;
  // Text marked as narrow is taken as wide when its second byte is zero and its first is not: the
  // bytes 48 00 would otherwise read as the single letter H.
  if (!wide && process && length >= 2 &&
      ReadProcessMemory(process, o.lpDebugStringData, probe, 2, &got) && got == 2 && probe[1] == 0 && probe[0] != 0)
    wide = true;
  std::string text = process ? ReadText(Address(o.lpDebugStringData), length, wide, process) : std::string();
  if (other) CloseHandle(other);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
  AddLog("Output Debug String: \n + \"" + text + "\"");
  // Strings beginning with "LDR:" go to the log but not to the listener.
  if (text.rfind("LDR:", 0) != 0) events_.OutputString(text);
}

// Decides between three answers: continue as handled, pass the exception to the program, or halt
// and leave the event pending. The initial breakpoint and exceptions of other processes are dealt
// with first and return early.
void DebugSession::HandleException(const DEBUG_EVENT& ev) {
  const EXCEPTION_RECORD& x = ev.u.Exception.ExceptionRecord;
  std::uint32_t code = x.ExceptionCode, address = Address(x.ExceptionAddress);
  bool first = ev.u.Exception.dwFirstChance != 0;
  if (IsLoggedException(code)) AddLog(ExceptionLogLine(code, address, first));
  if (ev.dwProcessId != processId_) {
    // Breakpoints in another process are swallowed; its other exceptions go to its own handlers.
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, code == kExceptionBreakpoint ? DBG_CONTINUE : DBG_EXCEPTION_NOT_HANDLED);
    return;
  }
  StopInfo stop;
  if (code == kExceptionBreakpoint && firstBreakpoint_ == 0) {
    // The system's breakpoint in the new process: the imports are bound now.
    firstBreakpoint_ = 1;
    info_.ResolveImportThunks([this](std::uint32_t a, std::span<std::uint8_t> out) { return Read(a, out); });
    if (options_.profile && !noDebugInfo_ && !options_.attachProcess) {
      // A profiling run does not stop at the entry: it runs and is sampled from here on.
      (void)info_.FindEntryFunction();
      for (const std::string& m : info_.Messages()) AddLog(m);
      info_.ClearMessages();
      sampling_ = true;
      ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
      return;
    }
    // The entry breakpoint must be in place before the event is continued, or the program could
    // run past it.
    bool planted = !noDebugInfo_ && engine_.PlantEntryBreakpoint(*this);
    for (const std::string& m : info_.Messages()) AddLog(m);
    info_.ClearMessages();
    // Without an entry to stop at, the run is treated as one without debugging information and
    // falls back to the raw start address below. An attached process has passed its start already,
    // so it gets no such breakpoint.
    if (!planted && !noDebugInfo_) {
      noDebugInfo_ = true;
      events_.Notice("No debugging information in " + options_.program);
    }
    if (noDebugInfo_ && startAddress_ && !options_.attachProcess) (void)engine_.PlantStartBreakpoint(*this, startAddress_);
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
    return;
  }
  Answer answer = Answer::kContinue;
  DWORD status = DBG_CONTINUE;
  if (code == kExceptionBreakpoint) {
    if (firstBreakpoint_ == 1) firstBreakpoint_ = 2;
    // One breakpoint at an address where none is planted is let through after another process was
    // created, and the mark is cleared.
    if (childProcess_ && engine_.Breakpoints().NumbersAt(address).empty()) {
      childProcess_ = false;
    } else {
      answer = engine_.OnBreakpoint(*this, address, stop);
    }
  } else if (code == kExceptionSingleStep) {
    answer = engine_.OnSingleStep(*this, stop);
  } else {
    std::uint32_t fault = x.NumberParameters >= 2 ? static_cast<std::uint32_t>(x.ExceptionInformation[1]) : 0;
    // The engine is asked first, since GuardCode makes code pages inaccessible and so causes
    // access violations itself. For these the second parameter is the address that was touched.
    if (code == kExceptionAccessViolation && engine_.OnGuardFault(*this, fault)) {
      answer = Answer::kContinue;
    } else if (code == kExceptionAccessViolation && first && !options_.trapAllExceptions) {
      // The program's own handlers get it first.
      Registers r;
      if (GetRegisters(r)) {
        // With the trap flag left on, the program's handler would be entered in single-step mode.
        r.SetTrap(false);
        (void)SetRegisters(r);
      }
      status = DBG_EXCEPTION_NOT_HANDLED;
    } else {
      stop.reason = StopReason::kException;
      engine_.OnExceptionHalt(*this, address, stop);
      // Set again so that the halt is reported as an exception whatever the engine call left in
      // `stop`.
      stop.reason = StopReason::kException;
      stop.text = ExceptionLogLine(code, address, first);
      stop.exceptionCode = code;
      stop.exceptionFlags = x.ExceptionFlags;
      for (DWORD k = 0; k < x.NumberParameters && k < EXCEPTION_MAXIMUM_PARAMETERS; ++k)
        stop.parameters.push_back(static_cast<std::uint32_t>(x.ExceptionInformation[k]));
      answer = Answer::kHalt;
      // Going on passes the exception to the program: answering it as handled would only
      // run the faulting instruction again.
      continueStatus_ = DBG_EXCEPTION_NOT_HANDLED;
    }
  }
  if (answer == Answer::kHalt) {
    if (stop.reason == StopReason::kEntry || stop.reason == StopReason::kProgramStart) {
      // The run already counts as halted while the listener decides. If it wants to go on, the
      // event is continued here and no halt is reported.
      halted_ = true;
      bool goOn = events_.EntryReached();
      if (goOn) {
        halted_ = false;
        engine_.PrepareContinue(*this);
        ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, DBG_CONTINUE);
        return;
      }
    }
    Halt(stop);
    return;
  }
  ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
}

// Only signals: ContinueDebugEvent has to be called by the debug thread. Clearing halted_ at once
// makes a second Resume before the next halt return false.
bool DebugSession::Resume() {
  if (!active_ || !halted_) return false;
  halted_ = false;
  SetEvent(resume_);
  return true;
}

// Suspends the main thread alone; the debuggee's other threads keep running. Halted is not called,
// so the return value is the caller's notice of the stop.
bool DebugSession::Break(std::string& error) {
  if (!active_ || halted_) {
    error = "Program is not running";
    return false;
  }
  if (SuspendThread(mainThread_) == static_cast<DWORD>(-1)) {
    error = Format("Unable to stop debuggee: error code %d\n", static_cast<int>(GetLastError()));
    return false;
  }
  // Parks the loop until resume or kill, since no further debug events should be fetched during
  // the halt.
  ResetEvent(running_);
  suspendedByUser_ = true;
  halted_ = true;
  return true;
}

// After a user break no event belongs to the halt, so the main thread is the one of interest.
// Otherwise it is the last event's thread, or the main one if that is no longer listed.
HANDLE DebugSession::EventThread() const {
  if (suspendedByUser_) return mainThread_;
  auto it = threads_.find(lastThread_);
  return it != threads_.end() ? it->second : mainThread_;
}

// A partial read counts as failure. An empty request succeeds even without a process.
bool DebugSession::Read(std::uint32_t address, std::span<std::uint8_t> out) {
  if (!process_ || out.empty()) return out.empty();
  SIZE_T done = 0;
  return ReadProcessMemory(process_, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)), out.data(),
                           out.size(), &done) &&
         done == out.size();
}

// Code pages are normally not writable, so the page is opened for the write and then given back
// its former protection.
bool DebugSession::WriteCodeByte(std::uint32_t address, std::uint8_t byte) {
  if (!process_) return false;
  LPVOID at = reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(address));
  DWORD old = 0;
  if (!VirtualProtectEx(process_, at, 1, PAGE_EXECUTE_READWRITE, &old)) {
    events_.Notice(VEXAL_CALL_ERROR());
    return false;
  }
  SIZE_T done = 0;
  bool ok = WriteProcessMemory(process_, at, &byte, 1, &done) && done == 1;
  // Reported before the protection is restored, because that call could replace the last error.
  if (!ok) events_.Notice(VEXAL_CALL_ERROR());
  // VirtualProtectEx fails without a place for the old protection, so one is supplied though the
  // value is not needed.
  DWORD ignored = 0;
  VirtualProtectEx(process_, at, 1, old, &ignored);
  // Makes sure the processor does not run the old byte from its instruction cache.
  FlushInstructionCache(process_, at, 1);
  return ok;
}

bool DebugSession::GetRegisters(Registers& out) {
  CONTEXT c{};
  c.ContextFlags = kContextFlags;
  if (!GetThreadContext(EventThread(), &c)) {
    events_.Notice(Format("%s failed. Error code %d", "GetThreadContext", static_cast<int>(GetLastError())));
    return false;
  }
  // The values are assigned by position, so this order must match the field order of Registers.
  out = {c.Eax, c.Ecx, c.Edx, c.Ebx, c.Esp, c.Ebp, c.Esi, c.Edi, c.Eip, c.EFlags};
  return true;
}

// The 80 bytes are the eight x87 registers of ten bytes each.
bool DebugSession::GetFloatingPoint(std::array<std::uint8_t, 80>& out) {
  CONTEXT c{};
  c.ContextFlags = CONTEXT_FLOATING_POINT;
  if (!GetThreadContext(EventThread(), &c)) return false;
  static_assert(sizeof c.FloatSave.RegisterArea >= 80);
  std::memcpy(out.data(), c.FloatSave.RegisterArea, out.size());
  return true;
}

bool DebugSession::SetRegisters(const Registers& in) {
  HANDLE t = EventThread();
  CONTEXT c{};
  c.ContextFlags = kContextFlags;
  // The context is read first so that the segment and floating-point parts, which Registers does
  // not carry, are written back unchanged.
  if (!GetThreadContext(t, &c)) {
    events_.Notice(Format("%s failed. Error code %d", "GetThreadContext", static_cast<int>(GetLastError())));
    return false;
  }
  c.Eax = in.eax, c.Ecx = in.ecx, c.Edx = in.edx, c.Ebx = in.ebx;
  c.Esp = in.esp, c.Ebp = in.ebp, c.Esi = in.esi, c.Edi = in.edi;
  c.Eip = in.eip, c.EFlags = in.eflags;
  if (!SetThreadContext(t, &c)) {
    events_.Notice(Format("%s failed. Error code %d", "SetThreadContext", static_cast<int>(GetLastError())));
    return false;
  }
  return true;
}

// Switching on saves each range's old protection; switching off puts it back. The ranges must be
// lifted before they are guarded again, because the saved list is cleared at the start and "no
// access" would then be saved as the old state.
bool DebugSession::GuardCode(const std::vector<AddressRange>& ranges, bool on) {
  if (!process_) return false;
  if (on) {
    guarded_.clear();
    for (const AddressRange& r : ranges) {
      DWORD old = 0;
      if (!VirtualProtectEx(process_, reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(r.start)), r.end - r.start,
                            PAGE_NOACCESS, &old)) {
        events_.Notice(Format("%s failed. Error code %d", "VirtualProtectEx", static_cast<int>(GetLastError())));
        (void)GuardCode({}, false);
        return false;
      }
      // Recorded only after success, so undoing a partly failed call touches just the ranges that
      // were changed.
      guarded_.push_back({r, old});
    }
    return true;
  }
  bool ok = true;
  for (const GuardedRange& g : guarded_) {
    DWORD ignored = 0;
    // A failure here does not stop the loop; the remaining ranges are still restored.
    if (!VirtualProtectEx(process_, reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(g.range.start)),
                          g.range.end - g.range.start, g.oldProtection, &ignored)) {
      events_.Notice(Format("%s failed. Error code %d", "VirtualProtectEx", static_cast<int>(GetLastError())));
      ok = false;
    }
  }
  guarded_.clear();
  return ok;
}

// The program leaves through its own exit function when one is known: the main thread is
// sent there with a zero exit code and a zero return address on its stack.
bool DebugSession::RedirectToExit() {
  std::uint32_t target = 0;
  for (const dbginfo::DbgImport& i : info_.Imports()) {
    if (_strnicmp(i.dllName.c_str(), "kernel32.dll", 12) == 0 && std::strncmp(i.name.c_str(), "ExitProcess", 11) == 0) {
      target = i.thunk ? i.thunk : i.slot;
      if (target) break;
    }
  }
  const char* names[] = {"_exit", "exit", "_ExitProcess@4", "ExitProcess", "_cexit"};
  // The sources are tried in order: the import found above, then the debugging symbols, then the
  // COFF symbols. Within the last two the order of the names decides.
  for (const char* n : names) {
    if (target) break;
    if (const dbginfo::DbgSymbol* s = info_.FindSymbol(n)) target = s->value;
  }
  for (const char* n : names) {
    if (target) break;
    if (auto a = info_.CoffSymbolAddress(n)) target = *a;
  }
  if (!target || !mainThread_) return false;
  // A running thread must be suspended before its context is changed, and is resumed at the end.
  // One already held by a halt is left held for EndDebuggee to release.
  bool suspended = !halted_ || suspendedByUser_;
  if (!halted_ && SuspendThread(mainThread_) == static_cast<DWORD>(-1)) return false;
  CONTEXT c{};
  c.ContextFlags = kContextFlags;
  bool ok = GetThreadContext(mainThread_, &c);
  if (ok) {
    std::uint32_t frame[2] = {0, 0};
    // Makes room for a return address and one argument, both zero: Esp 0x12FF80 becomes 0x12FF78.
    c.Esp -= sizeof frame;
    SIZE_T done = 0;
    ok = WriteProcessMemory(process_, reinterpret_cast<LPVOID>(static_cast<std::uintptr_t>(c.Esp)), frame, sizeof frame,
                            &done) &&
         done == sizeof frame;
    c.Eip = target;
    c.EFlags &= ~kTrapFlag;
    // If the stack could not be written, the context stays as it was.
    ok = ok && SetThreadContext(mainThread_, &c);
  }
  if (suspended && !halted_) ResumeThread(mainThread_);
  return ok;
}

// Ends the process and handles its remaining debug events until its exit is seen or the time is
// up. It runs on the debug thread, as the event calls require.
void DebugSession::EndDebuggee() {
  if (exited_ || !process_) return;
  // The engine is given the target here, while the process still exists, and before the redirect
  // changes the thread.
  engine_.EndRun(this);
  bool redirected = RedirectToExit();
  if (!redirected) TerminateProcess(process_, 0);
  // The thread is released in the way it was held: resumed after a user break, continued after a
  // debug event.
  if (suspendedByUser_) {
    suspendedByUser_ = false;
    for (int i = 0; i < kResumeTries; ++i) {
      DWORD count = ResumeThread(mainThread_);
      if (count == static_cast<DWORD>(-1) || count <= 1) break;
    }
  } else if (halted_) {
    ContinueDebugEvent(lastProcess_, lastThread_, DBG_CONTINUE);
  }
  halted_ = false;
  bool terminated = !redirected;
  DWORD deadline = GetTickCount() + kEndWaitMs;
  while (!exited_) {
    // The signed difference holds across the counter's wrap: with a deadline of 0x10 and a count
    // of 0xFFFFFFF0 it is -32, so time is left. A redirected program that overstays is terminated
    // and given twice the time; after a termination the loop gives up.
    if (static_cast<LONG>(GetTickCount() - deadline) > 0) {
      if (terminated) break;
      TerminateProcess(process_, 0);
      terminated = true;
      deadline = GetTickCount() + 2 * kEndWaitMs;
    }
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, kDebugEventWaitMs)) continue;
    DWORD status = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case EXIT_PROCESS_DEBUG_EVENT:
        if (ev.dwProcessId == processId_) {
          exitCode_ = static_cast<int>(ev.u.ExitProcess.dwExitCode);
          AddLog(Format("Exit Process: Exit code: %d", exitCode_));
          exited_ = true;
        }
        break;
      case LOAD_DLL_DEBUG_EVENT:
        // File handles in late events are closed directly, as their images are no longer read.
        if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
        break;
      case CREATE_PROCESS_DEBUG_EVENT:
        if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        // Breakpoint and single-step exceptions can stem from the debugger, so they are swallowed;
        // others go to the program's own handlers.
        if (ev.u.Exception.ExceptionRecord.ExceptionCode != kExceptionBreakpoint &&
            ev.u.Exception.ExceptionRecord.ExceptionCode != kExceptionSingleStep)
          status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      default:
        break;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
  }
  active_ = false;
}

// Called by the owner, by the destructor and by a failed Start. Handles that were never created or
// are already closed are null and skipped, so it can be repeated.
void DebugSession::Stop() {
  if (thread_) {
    if (active_) SetEvent(kill_);
    // The debug thread may be sending the frame a message meanwhile: answer those while waiting.
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
      MSG m;
      // The call removes no message; it is made because sent messages are delivered inside it.
      // Otherwise the two threads could wait for each other for ever.
      PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  // The debug thread waits on these events, so they are closed only after it has ended.
  for (HANDLE* h : {&kill_, &resume_, &running_, &started_})
    if (*h) {
      CloseHandle(*h);
      *h = nullptr;
    }
}

}  // namespace vexal::debugger
