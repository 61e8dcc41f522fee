/*
 * Runs one debugging session for the IDE, whose state sits in a single static record that Run()
 * hands out. StartRun creates the session, puts up the debug menus and views and then starts it;
 * the session reports back through IdeEvents, which turns halts, output and the exit into frame
 * messages and boxes. Step commands go through WhenHalted, which lets the engine prepare the step
 * and then resumes the debuggee. ToggleBreakpoint keeps the engine's breakpoints and the editor's
 * marks on the same lines. StopDebugging takes the views down before it stops and releases the
 * session, because the views were given that session.
 */
#include "debugger/win32/ide_debugger.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_views.h"
#include "debugger/win32/profile_report_file.h"
#include "editor/input/bookmarks.h"
#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "project/model/open_project.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"
#include "shell/settings/settings_records.h"
#include "shell/win32/app_record.h"
#include "shell/win32/debugger_messages.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/document_input.h"
#include "shell/win32/menus.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::debugger {

namespace {

constexpr int kModuleMenuLimit = 600;   // module commands 400 to 999
constexpr int kModulesPerColumn = 18;
constexpr int kTrapAllExceptions = 1;   // bit 0 of the debugger flags

// Arguments go straight to snprintf, so a std::string has to be passed as c_str(). Text beyond 511
// characters is cut.
std::string Format(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// SendMessage waits for the handler, even from the debug thread, so the pointer into `text` stays
// good for as long as it is used. A posted message would outlive the string.
void Status(const std::string& text) {
  if (App().outputWindow) SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// What the debug thread reports, turned into the frame's messages and the user's boxes.
class IdeEvents final : public SessionEvents {
 public:
  void Log(const std::string&) override {}
  void OutputString(const std::string& text) override { Box(text, "Output Debug String", MB_ICONINFORMATION); }
  // The message is sent, not posted: the frame has handled it before the session gets its answer
  // and lets the debuggee go on.
  bool EntryReached() override {
    SendMessageA(App().frame, kMsgRestoreBreakpoints, 0, 0);
    return false;  // the run halts at the entry function's first line
  }
  void Halted(const StopInfo& stop) override;
  void Finished(int exitCode) override {
    if (!ending && !profiling)
      Box(Format("Finished. Return code %d", exitCode), GetMessageText(msg::kInformationCaption).c_str(), MB_ICONINFORMATION);
    // StopDebugging destroys the session that is making this call. Posting the command lets it run
    // later from the frame's message loop, not inside the callback.
    PostMessageA(App().frame, WM_COMMAND, IDM_DBG_STOP, 0);
  }
  void Failed(const std::string& message) override { Box(message, "Error", MB_ICONERROR); }
  void Notice(const std::string& message) override { Box(message, "Error", MB_ICONERROR); }

  // Set by StopDebugging while it stops the session, so that an exit it causes itself brings up no
  // box. Both flags are written by commands and read in callbacks from the debug thread, hence
  // atomic.
  std::atomic<bool> ending{false};
  std::atomic<bool> profiling{false};

 private:
  static void Box(const std::string& text, const char* caption, UINT icon) {
    // A 300-character debug string shows its first 254 characters. The call returns when the user
    // closes the box, so the reporting thread waits until then.
    MessageBoxA(App().frame, text.substr(0, 254).c_str(), caption, MB_OK | MB_TASKMODAL | MB_SETFOREGROUND | icon);
  }
};

// `events` stands before `session` because members are destroyed in reverse order: the session
// refers to the events and has to go first.
struct IdeRun {
  IdeEvents events;
  std::unique_ptr<DebugSession> session;
  std::string program;
  // Kept as started, for Restart and for the profile report. Its profile pointer is borrowed from
  // `profile` below.
  SessionOptions options;
  std::uint32_t menuModules = 0;
  std::unique_ptr<Profile> profile;  // a profiling run's counts
};

IdeRun& Run() {
  static IdeRun run;
  return run;
}

// A session object can exist without being active. Code that needs just the object tests the
// pointer instead, as StopDebugging does.
bool Active() { return Run().session && Run().session->Active(); }

void FillModulesMenu(DebugSession& s) {
  dbginfo::DebugInfo& info = s.Info();
  int count = std::max(info.ModuleCount(), 0);
  // The menu is rebuilt when the module count has changed, for example after a DLL brought in new
  // modules. A count of 0 equals the starting value, so nothing is done until a first module is
  // known.
  if (static_cast<std::uint32_t>(count) == Run().menuModules) return;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(App().frame, kMsgModulesMenu, static_cast<WPARAM>(count), 0));
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  int items = 0;
  // Stops at n = 599, since the command range registered in AddDebuggerCommands has 600 ids and n
  // is added to the first one.
  for (int n = 1; n <= count && n < kModuleMenuLimit; ++n) {
    const dbginfo::DbgModule* m = info.Module(static_cast<std::uint32_t>(n));
    // A module without line numbers has no source position to show. The ids keep the module's own
    // number, so leaving out module 2 gives first + 1 followed by first + 3.
    if (!m || m->lineNumber.empty()) continue;
    // Counts entries added, not module numbers: the 19th and the 37th entry each begin a new
    // column.
    UINT flags = MF_STRING | (items > 0 && items % kModulesPerColumn == 0 ? MF_MENUBARBREAK : 0);
    std::string name = m->sourceFile;
    // The unsigned char parameter matters: tolower is undefined for the negative values that
    // accented letters have in a signed char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(IDM_MODULE_FIRST + n), name.c_str());
    ++items;
  }
  if (items == 0) AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, "(no modules)");
  // Noted last, so that a halt at which the frame had no menu to give is followed by another try
  // at the next one.
  Run().menuModules = static_cast<std::uint32_t>(count);
  DrawMenuBar(App().frame);
}

// Runs on the debug thread for a reported halt, and on the user-interface thread when the Break
// command calls it directly.
void IdeEvents::Halted(const StopInfo& stop) {
  DebugSession* s = Run().session.get();
  if (!s) return;
  FillModulesMenu(*s);
  std::string where;
  // Module 0 means that no module covers the address; the status then shows the address, such as
  // 0x401000, in place of file and line.
  if (const dbginfo::DbgModule* m = stop.module ? s->Info().Module(stop.module) : nullptr) {
    HWND window = reinterpret_cast<HWND>(
        SendMessageA(App().frame, kMsgShowSource, 0, reinterpret_cast<LPARAM>(m->sourceFile.c_str())));
    if (window) SendMessageA(App().frame, kMsgExecutionPoint, stop.line, 0);
    where = stop.file + ":" + std::to_string(stop.line);
  } else {
    where = Format("0x%x", stop.address);
  }
  std::string why = stop.reason == StopReason::kBreakpoint ? "breakpoint " + std::to_string(stop.breakpoint)
                                                            : StopReasonWord(stop.reason);
  // Reads, for instance, "Stopped at main.c:12 in f (breakpoint 2)"; the function part drops out
  // when its name is empty.
  Status("Stopped at " + where + (stop.function.empty() ? "" : " in " + stop.function) + " (" + why + ")");
  if (stop.reason == StopReason::kUnknownBreakpoint)
    MessageBoxA(App().frame, stop.text.c_str(), GetMessageText(msg::kInformationCaption).c_str(),
                MB_OK | MB_TASKMODAL | MB_ICONINFORMATION);
  ViewsHalted(stop);  // the views refresh on the user-interface thread; an exception shows its dialog there
}

// Menus, views and event flags are ready before Start, because reports may come in as soon as the
// debuggee runs. If Start fails, each of these is undone, the views before the session they were
// given.
void StartRun(SessionOptions options, bool profiling = false) {
  IdeRun& run = Run();
  if (Active()) return;
  run.session = std::make_unique<DebugSession>(run.events);
  run.profile = profiling ? std::make_unique<Profile>() : nullptr;
  options.profile = run.profile.get();
  run.events.profiling = options.profile != nullptr;
  run.options = options;
  run.program = options.program;
  run.menuModules = 0;
  AppRecord& app = App();
  app.debugging = true;
  InsertDebugMenus();
  ViewsBegin(*run.session, options.program, options.arguments);
  std::string error;
  if (!run.session->Start(options, error)) {
    ViewsEnd();
    run.session.reset();
    run.profile.reset();
    run.events.profiling = false;
    RemoveDebugMenus();
    app.debugging = false;
    SendMessageA(app.frame, kMsgDebugEnded, 0, 0);
    app.prompt->ShowError(error.empty() ? "Impossible to start the debugger" : error);
  }
}

SessionOptions OptionsFromSettings() {
  const DebuggerSettings& d = Settings().debugger;
  SessionOptions o;
  o.program = d.exeName;
  o.arguments = d.arguments;
  o.directory = d.directory;
  o.trapAllExceptions = (d.flags & kTrapAllExceptions) != 0;
  return o;
}

// During a run this command means "go on": a halted debuggee is resumed and a running one is left
// alone. Otherwise the dialog asks for the program, and cancelling it or leaving the program empty
// changes no setting.
void StartDebugging(bool profiling = false) {
  if (Active()) {
    if (Run().session->Halted()) {
      // The engine has to be prepared before the resume, as in the Execute command.
      Run().session->Engine().PrepareContinue(*Run().session);
      (void)Run().session->Resume();
    }
    return;
  }
  SessionOptions o = OptionsFromSettings();
  ExecuteRequest request;
  request.title = "Debug";
  request.program = o.program;
  request.arguments = o.arguments;
  request.directory = o.directory;
  if (!ShowExecuteDialog(request) || request.program.empty()) return;
  DebuggerSettings& d = Settings().debugger;
  // Each line stores the answer both in the settings, where the dialog finds it next time, and in
  // the options of this run.
  d.exeName = o.program = request.program;
  d.arguments = o.arguments = request.arguments;
  d.directory = o.directory = request.directory;
  StartRun(o, profiling);
}

// The profiler needs the project's programs to carry debug information.
void StartProfiling() {
  // Profiling is chosen when a run starts, so during a run this command acts as plain Debug and
  // continues.
  if (Active()) return StartDebugging();
  auto project = project::OpenProject();
  if (!project || !(project->compilerFlags & project::kDebugInfo)) {
    App().prompt->ShowError("No debug information in exe file");
    return;
  }
  StartDebugging(true);
}

void StopDebugging() {
  IdeRun& run = Run();
  if (!run.session) return;
  // Raised before Stop, which may bring on Finished, and lowered once the session is gone.
  run.events.ending = true;
  ViewsEnd();
  run.session->Stop();
  // Decided while the session still exists, because HasDebugInfo needs it.
  const bool report = run.profile && run.session->HasDebugInfo();
  run.session.reset();
  run.events.ending = false;
  run.events.profiling = false;
  // The counts are taken over after the session is gone: it was given a raw pointer to them, and
  // by now nothing can still be adding to them.
  std::unique_ptr<Profile> profile = std::move(run.profile);
  std::string reportPath;
  if (report) reportPath = WriteProfileReport(*profile, run.options);
  RemoveDebugMenus();
  App().debugging = false;
  SendMessageA(App().frame, kMsgDebugEnded, 0, 0);
  InvalidateCurrentView();
  Status("");
  // The quotes keep a path with blanks together as one name.
  if (!reportPath.empty()) OpenDocument("\"" + reportPath + "\"");
  if (IsIconic(App().frame)) ShowWindow(App().frame, SW_RESTORE);
  SetForegroundWindow(App().frame);
}

// The commands that act on a halted debuggee: refused while it runs.
template <class F>
void WhenHalted(F step) {
  IdeRun& run = Run();
  if (!Active()) return;
  if (!run.session->Halted()) {
    Status("Program is running");
    return;
  }
  CommandResult r = step(run.session->Engine(), *run.session);
  if (!r.ok) {
    App().prompt->ShowError(r.message);
    return;
  }
  // A result with exactly this text is a success that needs no run. The test goes by wording, so a
  // changed text in the engine would make the debuggee run on.
  if (r.message != "already there") (void)run.session->Resume();
}

std::string CaretFile() { return TheEditor().document().name(); }
std::uint32_t CaretLine() { return TheEditor().DotLineNumber(); }

// Breakpoints are changed while the debuggee is halted. A running one is stopped first and resumed
// at the end, also when the toggle fails; one that was already halted stays so.
void ToggleBreakpoint() {
  IdeRun& run = Run();
  if (!Active()) return;
  DebugSession& s = *run.session;
  bool haltedForIt = false;
  if (!s.Halted()) {
    std::string error;
    if (!s.Break(error)) {
      App().prompt->ShowError(error);
      return;
    }
    haltedForIt = true;
  }
  CommandResult r = s.Engine().Toggle(s, CaretFile(), CaretLine());
  if (!r.ok) {
    App().prompt->ShowError(r.message);
  } else if (r.removed) {
    SendMessageA(App().frame, kMsgBreakpointRemoved, r.line, 0);
    BreakpointMarks& marks = TheBreakpoints();
    Editor& ed = TheEditor();
    if (ed.DotLineNumber() != r.line) ed.GoToLineColumn(r.line, 0);
    for (const auto& [file, line] : marks.List())
      if (line == r.line && !lstrcmpiA(file.c_str(), CaretFile().c_str())) (void)marks.Toggle(ed);
  } else {
    // The mark goes where the breakpoint went: the nearest line with code.
    Editor& ed = TheEditor();
    if (ed.DotLineNumber() != r.line) ed.GoToLineColumn(r.line, 0);
    bool marked = false;
    // An existing mark must be found first, since toggling it would take it away. File names are
    // compared without regard to case.
    for (const auto& [file, line] : TheBreakpoints().List())
      if (line == r.line && !lstrcmpiA(file.c_str(), CaretFile().c_str())) marked = true;
    if (!marked) (void)TheBreakpoints().Toggle(ed);
  }
  InvalidateCurrentView();
  if (haltedForIt) (void)s.Resume();
}

void RestoreBreakpoints() {
  IdeRun& run = Run();
  if (!run.session) return;
  DebugSession& s = *run.session;
  FillModulesMenu(s);
  bool all = true;
  // A mark that cannot be set does not hold up the others; the user gets one message after the
  // loop.
  for (const auto& [file, line] : TheBreakpoints().List()) {
    CommandResult r = s.Engine().Toggle(s, file, line, true);
    if (!r.ok) all = false;
  }
  if (!all) App().prompt->ShowError("Not all breakpoints could be restored");
}

void Attach(unsigned long processId, bool ask) {
  if (Active()) {
    App().prompt->ShowError("A debugging run is active");
    return;
  }
  // Another process asks: the user decides whether the debugger takes that process.
  if (ask && App().prompt->Ask(Format("Attach the debugger to process %lu?", processId), Buttons::YesNo) != vexal::Answer::Yes)
    return;
  SessionOptions o = OptionsFromSettings();
  o.attachProcess = processId;
  // Just a label, such as "process 1234", for the views and for the question that Restart asks.
  o.program = Format("process %lu", processId);
  ShowWindow(App().frame, SW_SHOW);
  StartRun(o);
}

}  // namespace

// The lambdas look up Run() when they are called, so the commands can be registered before any
// session exists.
void AddDebuggerCommands(CommandTable& table) {
  constexpr auto kOwner = CommandOwner::Debugger;
  constexpr auto kNone = DocumentNeed::None;
  constexpr auto kDoc = DocumentNeed::Document;
  table.Add(IDM_DEBUGGER, kOwner, kNone, [] { StartDebugging(); });
  AddDebuggerViewCommands(table);
  table.Add(IDM_PROFILER, kOwner, kNone, [] { StartProfiling(); });
  table.Add(IDM_DBG_EXECUTE, kOwner, kNone, [] {
    WhenHalted([](StepEngine& e, DebugSession& s) {
      // PrepareContinue has no result to pass on, so a successful one is made here to have
      // WhenHalted resume.
      e.PrepareContinue(s);
      CommandResult r;
      r.ok = true;
      return r;
    });
  });
  table.Add(IDM_DBG_STEP_IN, kOwner, kNone, [] {
    WhenHalted([](StepEngine& e, DebugSession& s) { return InstructionStepping() ? e.StepInstruction(s) : e.StepIn(s); });
  });
  table.Add(IDM_DBG_SAME_LEVEL, kOwner, kNone, [] { WhenHalted([](StepEngine& e, DebugSession& s) { return e.SameLevel(s); }); });
  table.Add(IDM_DBG_STEP_OUT, kOwner, kNone, [] { WhenHalted([](StepEngine& e, DebugSession& s) { return e.StepOut(s); }); });
  table.Add(IDM_DBG_RUN_TO_CURSOR, kOwner, kDoc, [] {
    WhenHalted([](StepEngine& e, DebugSession& s) { return e.RunToLine(s, CaretFile(), CaretLine()); });
  });
  // Does not use WhenHalted, which would resume: the debuggee stays halted and just the execution
  // point moves.
  table.Add(IDM_DBG_SET_NEXT_STATEMENT, kOwner, kDoc, [] {
    IdeRun& run = Run();
    if (!Active()) return;
    if (!run.session->Halted()) {
      Status("Program is running");
      return;
    }
    CommandResult r = run.session->Engine().SetNextStatement(*run.session, CaretFile(), CaretLine());
    if (!r.ok) App().prompt->ShowError(r.message);
    else SendMessageA(App().frame, kMsgExecutionPoint, r.line, 0);
  });
  table.Add(IDM_DBG_BREAKPOINT, kOwner, kDoc, [] { ToggleBreakpoint(); });
  table.Add(IDM_DBG_BREAK, kOwner, kNone, [] {
    if (!Active()) return;
    std::string error;
    if (!Run().session->Break(error)) {
      App().prompt->ShowError(error);
      return;
    }
    Registers r;
    if (Run().session->GetRegisters(r)) {
      StopInfo stop;
      // Break hands back no stop record, so one is built from the registers, with the engine moved
      // to the address first, and sent down the path of a reported halt.
      Run().session->Engine().MoveTo(r.eip);
      Run().session->Engine().Describe(r.eip, stop);
      stop.reason = StopReason::kStep;
      Run().events.Halted(stop);
    }
  });
  table.Add(IDM_DBG_RESTART, kOwner, kNone, [] {
    if (!Run().session) return;
    if (App().prompt->Ask(Format("Restart %s?", Run().program.c_str()), Buttons::YesNo) != vexal::Answer::Yes) return;
    SessionOptions o = Run().options;
    // Tells whether the run was profiling, nothing more. StopDebugging frees the profile behind
    // the pointer and StartRun puts a new one in its place.
    const bool profiling = o.profile != nullptr;
    StopDebugging();
    StartRun(o, profiling);
  });
  table.Add(IDM_DBG_STOP, kOwner, kNone, [] { StopDebugging(); });
  table.AddRange(IDM_MODULE_FIRST, IDM_MODULE_FIRST + kModuleMenuLimit - 1, kOwner, kNone, [](const CommandCall& c) {
    if (!Run().session) return;
    const dbginfo::DbgModule* m = Run().session->Info().Module(static_cast<std::uint32_t>(c.command - IDM_MODULE_FIRST));
    if (m) SendMessageA(App().frame, kMsgShowSource, 0, reinterpret_cast<LPARAM>(m->sourceFile.c_str()));
  });

  // The breakpoint dialog sets and takes away breakpoints as F2 does at a source line.
  SetBreakpointToggle([](const std::string& file, std::uint32_t line) {
    // The file has to be in front before the toggle, because ToggleBreakpoint works on the caret's
    // file and line.
    if (!SendMessageA(App().frame, kMsgShowSource, 0, reinterpret_cast<LPARAM>(file.c_str()))) return false;
    TheEditor().GoToLineColumn(line, 0);
    ToggleBreakpoint();
    return true;
  });

  DebuggerHooks& hooks = TheDebuggerHooks();
  hooks.restoreBreakpoints = [] { RestoreBreakpoints(); };
  hooks.attach = [](unsigned long pid, bool ask) { Attach(pid, ask); };
  // Starts without the dialog. The exception setting still comes from the settings, which are not
  // changed.
  hooks.debugProgram = [](const std::string& program, const std::string& arguments, const std::string& directory) {
    SessionOptions o = OptionsFromSettings();
    o.program = program;
    o.arguments = arguments;
    o.directory = directory;
    StartRun(o);
  };
  hooks.endSession = [] { StopDebugging(); };
  hooks.modulesMenu = []() -> HMENU { return DebugModulesMenu(); };
}

}  // namespace vexal::debugger
