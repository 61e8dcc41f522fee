/*
 * Fills the debugger's output pages from a halted debuggee and keeps the state shared with the
 * tool windows. ViewsBegin binds a session, clears data of the previous run and makes sure a
 * message window exists. ViewsHalted stores the stop under a lock and posts to that window, so
 * Refresh runs on the window's own thread. Refresh reads the registers before anything else is
 * evaluated, then updates the current page, the watches and the tool windows. Menu commands pass
 * through WhenHalted, which refuses while the debuggee runs. ViewsEnd clears the session pointer,
 * after which the halt test fails.
 */
#include "debugger/win32/debugger_views.h"

#include <windows.h>

#include <fstream>

#include "base/resource_ids.h"
#include "debugger/dbginfo/debug_info.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_view_ids.h"
#include "debugger/win32/views_state.h"
#include "editor/text/editor.h"
#include "platform/win32/procedure_guard.h"
#include "shell/commands/command_table.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/shell.h"

namespace vexal::debugger {

namespace {

constexpr UINT kMsgRefresh = WM_APP + 1;
constexpr char kHostClass[] = "VexalDebugViews";

void ShowStatus(const std::string& text) { output::ShowStatus(text); }

// ---- The pane's pages ----

void StackClicked(HWND holder);

// Builds two arrays parallel to the list lines: the frame of each line, and its argument or -1 for
// the function line. Frame 0 with two arguments followed by frame 1 with none gives frames 0, 0,
// 0, 1 and arguments -1, 0, 1, -1. StackClicked depends on one entry in both for each line.
void FillStack() {
  ViewsState& v = Views();
  output::BeginResultList(output::kTabStack, StackClicked);
  v.stackLineFrame.clear();
  v.stackLineArgument.clear();
  if (!ViewsHaltedNow()) {
    output::AppendLine("Program is running");
    // The message line gets an entry too; its -1 makes a click on it do nothing.
    v.stackLineFrame.push_back(-1);
    v.stackLineArgument.push_back(-1);
    return;
  }
  v.frames = WalkStack(v.session->Info(), *v.session, v.regs, v.session->StackBase(), v.radix);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < v.frames.size(); ++k) {
    lines.push_back(v.frames[k].text);
    v.stackLineFrame.push_back(static_cast<int>(k));
    v.stackLineArgument.push_back(-1);
    for (std::size_t a = 0; a < v.frames[k].arguments.size(); ++a) {
      lines.push_back(v.frames[k].arguments[a]);
      v.stackLineFrame.push_back(static_cast<int>(k));
      v.stackLineArgument.push_back(static_cast<int>(a));
    }
  }
  output::AppendLines(lines);
  v.flags |= kFlagStackFilled;
}

// The argument of a frame on its own line: its value in that frame, in the value dialog.
void ShowArgument(const StackFrame& frame, int argument) {
  ViewsState& v = Views();
  dbginfo::DbgFunction* f = v.session->Info().FindFunction(frame.function);
  if (!f || !ViewsHaltedNow()) return;
  // The argument index counts only locals with a positive value outside registers, so this filter
  // must agree with the arguments listed by WalkStack. With values -8, 8 and 12, argument 1 skips
  // -8, counts 8 as number 0 and stops at 12.
  int seen = 0;
  for (const dbginfo::DbgLocal& l : f->locals) {
    if (l.value <= 0 || l.InRegister()) continue;
    if (seen++ != argument) continue;
    // The clicked frame's own function and frame pointer replace the current ones, so the name is
    // looked up in that call, not in the innermost one.
    EvalContext c{v.session->Info(), *v.session, v.regs, f, frame.framePointer, v.radix};
    ShowValueWindow(c, l.name);
    return;
  }
}

// A function line of the stack shows its source at its line; an argument line its value.
void StackClicked(HWND holder) {
  ViewsState& v = Views();
  auto line = output::SelectedLine(holder);
  // The page can outlive its run, so the session and the index are checked before use; ViewsEnd
  // empties stackLineFrame, which makes leftover lines inert.
  if (!line || !v.session || line->index < 0 || static_cast<std::size_t>(line->index) >= v.stackLineFrame.size()) return;
  int k = v.stackLineFrame[static_cast<std::size_t>(line->index)];
  if (k < 0 || static_cast<std::size_t>(k) >= v.frames.size()) return;
  const StackFrame& f = v.frames[static_cast<std::size_t>(k)];
  // Both arrays grow together in FillStack, so the range check on the first also covers this one.
  int argument = v.stackLineArgument[static_cast<std::size_t>(line->index)];
  if (argument >= 0) {
    ShowArgument(f, argument);
    return;
  }
  const dbginfo::DbgModule* m = f.module ? v.session->Info().Module(f.module) : nullptr;
  if (!m || !f.line) return;
  // SendMessageA waits for the answer, so the source window is already there when the editor is
  // moved to the line.
  HWND window = reinterpret_cast<HWND>(
      SendMessageA(App().frame, kMsgShowSource, 0, reinterpret_cast<LPARAM>(m->sourceFile.c_str())));
  if (!window) return;
  TheEditor().GoToLineColumn(f.line, 0);
  InvalidateCurrentView();
}

// A local's line: its value in the value dialog.
void LocalClicked(HWND holder) {
  auto line = output::SelectedLine(holder);
  if (!line || !ViewsHaltedNow() || line->index < 0) return;
  EvalContext c = ViewContext();
  // The line index is used directly as an index into the function's locals, so LocalLines has to
  // keep one line for each local, in the same order.
  if (!c.function || static_cast<std::size_t>(line->index) >= c.function->locals.size()) return;
  ShowValueWindow(c, c.function->locals[static_cast<std::size_t>(line->index)].name);
}

// Either rebuilds the page or replaces just the changed lines, which avoids refilling the list at
// each step. Passing true for whole forces a rebuild.
void FillLocals(bool whole) {
  ViewsState& v = Views();
  if (!ViewsHaltedNow()) return;
  EvalContext c = ViewContext();
  PageChange change = v.locals.Update(c.function, LocalLines(c));
  bool showing = output::OutputWindow() &&
                 SendMessageA(output::OutputWindow(), output::kMsgCurrentTab, 0, 0) == output::kTabLocals;
  HWND list = output::ListWindow();
  // Single lines can be replaced only if this page is the one in the list; otherwise the indexes
  // would hit the lines of another page.
  if (whole || change.clear || !showing || !list) {
    output::BeginResultList(output::kTabLocals, LocalClicked);
    output::AppendLines(v.locals.Lines());
  } else {
    for (const auto& [index, text] : change.replace) {
      // The count is read again for each change because appending alters it. With 3 lines, index 1
      // is deleted and inserted at 1, while index 3 lies past the end and is appended through -1.
      int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      if (index < count) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
      SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(index < count ? index : -1),
                   reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (change.select >= 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(change.select), 0);
  }
  v.flags |= kFlagLocalsFilled;
}

void FillAuto() {
  ViewsState& v = Views();
  output::BeginResultList(output::kTabAuto, nullptr);
  if (!ViewsHaltedNow()) return;
  EvalContext c = ViewContext();
  dbginfo::DbgFunction* f = v.session->Engine().CurrentFunction();
  if (!f) return;
  std::string text;
  // The halt's own line: the engine's current line is a step's, an exception has only the stop's.
  std::uint32_t line = v.session->Info().LineOfAddress(v.regs.eip);
  // A line of 0 means that the address has none; the stop's line comes next, and the engine's only
  // if that is 0 too.
  if (!line) line = v.lastStop.line ? v.lastStop.line : v.session->Engine().CurrentLine();
  for (std::uint32_t n : AutoLineNumbers(v.session->Info(), *f, line))
    text += SourceLine(f->module, n) + " ";
  output::AppendLines(AutoValueLines(c, text, v.session->Engine().ReturnValues()));
}

void FillLog() {
  ViewsState& v = Views();
  output::BeginResultList(output::kTabEvents, nullptr);
  // The log needs no halt, only a session, so it can also be shown while the debuggee runs.
  if (v.session) output::AppendLines(v.session->DebugLog());
}

// Registration happens once for the process. The handlers look up the state when a tab is
// activated, so they serve later sessions as well.
void RegisterPages() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  output::RegisterTabActivation(output::kTabStack, [] { FillStack(); });
  // On activation the list may still hold another page, so the locals are written in full.
  output::RegisterTabActivation(output::kTabLocals, [] { FillLocals(true); });
  output::RegisterTabActivation(output::kTabAuto, [] { FillAuto(); });
  output::RegisterTabActivation(output::kTabEvents, [] { FillLog(); });
}

// ---- The refresh after a halt ----

void Refresh() {
  ViewsState& v = Views();
  std::optional<StopInfo> stop;
  {
    std::lock_guard<std::mutex> hold(v.stopLock);
    // The swap empties the pending stop, so a second refresh message without a new halt does not
    // open the exception dialog again.
    stop.swap(v.pendingStop);
  }
  if (stop) {
    v.lastStop = *stop;
    v.breakAddress = stop->address;
  }
  HideDataTip();
  // The message was posted, so the debuggee may have been resumed or have ended before it is
  // handled.
  if (!ViewsHaltedNow()) return;
  if (!v.session->GetRegisters(v.regs)) return;
  long tab = output::OutputWindow() ? static_cast<long>(SendMessageA(output::OutputWindow(), output::kMsgCurrentTab, 0, 0)) : 0;
  // The first halt of a run brings up the automatic values, unless the locals page is already
  // current.
  if (v.firstRefresh) {
    v.firstRefresh = false;
    if (tab != output::kTabLocals) tab = output::kTabAuto;
  }
  switch (tab) {
    case output::kTabStack: FillStack(); break;
    case output::kTabLocals: FillLocals(false); break;
    case output::kTabAuto: FillAuto(); break;
    case output::kTabEvents: FillLog(); break;
    default: break;
  }
  if (tab != output::kTabLocals) {
    // The locals page keeps its state for the change marks even while another page shows.
    EvalContext c = ViewContext();
    (void)v.locals.Update(c.function, LocalLines(c));
  }
  EvalContext c = ViewContext();
  v.watches.Refresh(c);
  RefreshToolWindows();
  // Saved only after the tool windows have been refreshed, so that until then the previous values
  // are those of the halt before.
  v.previousRegs = v.regs;
  if (v.fpu) v.previousFpu = v.fpu;
  // InstructionStepping sets this wish before a step; it is granted once, so later halts do not
  // take the focus unasked.
  if (v.refocusInstructions && v.instructions && IsWindowVisible(v.instructions)) {
    v.refocusInstructions = false;
    SetFocus(GetDlgItem(v.instructions, IDC_DBG_INSTRUCTIONS));
  }
  // Comes last because the dialog is modal: the windows behind it already show this halt.
  if (stop && stop->reason == StopReason::kException) ShowExceptionDialog(*stop);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kMsgRefresh) {
    Refresh();
    return 0;
  }
  if (message == WM_TIMER) {
    DataTipTick(window);
    return 0;
  }
  return DefWindowProcA(window, message, wp, lp);
}

HWND CreateHost() {
  static bool registered = false;
  // The flag becomes true only when the class was registered, so a failure is tried again at the
  // next call.
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = win32::GuardedWindowProc<HostProc>;
    wc.hInstance = App().instance;
    wc.lpszClassName = kHostClass;
    registered = RegisterClassA(&wc) != 0;
    RegisterToolClasses();
  }
  // A message-only window is not visible but receives posted messages and timers. It is null on
  // failure, which the users of v.host test for.
  return CreateWindowExA(0, kHostClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, App().instance, nullptr);
}

// The commands that look at the debuggee refuse while there is no run or it runs.
template <class F>
void WhenHalted(F show) {
  // The tip goes away even when the command is then refused. Otherwise the registers are read anew
  // before show runs, as the views evaluate with them.
  HideDataTip();
  if (!Views().session) return;
  if (!ViewsHaltedNow()) {
    ShowStatus("Program is running");
    return;
  }
  (void)Views().session->GetRegisters(Views().regs);
  show();
}

}  // namespace

ViewsState& Views() {
  // Built on the first call and shared by the views and dialogs for the life of the process.
  static ViewsState state;
  return state;
}

// The order matters: without a session the test ends before the pointer is used.
bool ViewsHaltedNow() { return Views().session && Views().session->Active() && Views().session->Halted(); }

// Requires a session and registers already read from the halted debuggee. It describes the
// engine's current function with ebp as the frame pointer; ShowArgument builds its own context for
// outer frames.
EvalContext ViewContext() {
  ViewsState& v = Views();
  return EvalContext{v.session->Info(), *v.session, v.regs, v.session->Engine().CurrentFunction(), v.regs.ebp, v.radix};
}

// Reads a source file whole on first use and keeps its lines until the next ViewsBegin. A file
// that cannot be opened is kept as an empty list, so it is not tried again during the run.
std::string SourceLine(std::uint32_t module, std::uint32_t line) {
  ViewsState& v = Views();
  const dbginfo::DbgModule* m = v.session ? v.session->Info().Module(module) : nullptr;
  if (!m || line == 0) return {};
  auto it = v.sources.find(m->sourceFile);
  if (it == v.sources.end()) {
    std::vector<std::string> lines;
    std::ifstream in(m->sourceFile, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
      // Binary mode leaves the carriage return of a Windows line ending in place, so it is removed
      // here.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      lines.push_back(std::move(text));
    }
    it = v.sources.emplace(m->sourceFile, std::move(lines)).first;
  }
  return line <= it->second.size() ? it->second[line - 1] : std::string();
}

void ViewsBegin(DebugSession& session, const std::string& program, const std::string& arguments) {
  ViewsState& v = Views();
  // Only the address is kept, so the session must stay alive until ViewsEnd.
  v.session = &session;
  v.program = program;
  v.arguments = arguments;
  v.firstRefresh = true;
  v.previousRegs.reset();
  v.fpu.reset();
  v.previousFpu.reset();
  v.watches = WatchList();
  v.locals.Forget();
  v.frames.clear();
  // Sources may have been edited since the last run, so they are read again.
  v.sources.clear();
  v.memory.Forget();
  v.flags &= ~(kFlagStackFilled | kFlagLocalsFilled | kFlagInstructionFocus);
  // The host window is kept from run to run; only the first call, or one after a failure, creates
  // it.
  if (!v.host) v.host = CreateHost();
  if (v.host) StartDataTip(v.host);
  RegisterPages();
  if (output::OutputWindow()) SendMessageA(output::OutputWindow(), output::kMsgDebugTabs, 0, 0);
}

// The stop is stored before the message is posted, so the handler finds it. Posting does not wait,
// which lets the caller go on while the views update. If a second stop arrives first, it replaces
// the earlier one.
void ViewsHalted(const StopInfo& stop) {
  ViewsState& v = Views();
  {
    std::lock_guard<std::mutex> hold(v.stopLock);
    v.pendingStop = stop;
  }
  if (v.host) PostMessageA(v.host, kMsgRefresh, 0, 0);
}

void ViewsResumed() { HideDataTip(); }

// True when the instruction window is visible, active and flagged as focused. Asking has an
// effect: a true answer also makes the next Refresh return the focus to that window.
bool InstructionStepping() {
  ViewsState& v = Views();
  bool on = (v.flags & kFlagInstructionFocus) && v.instructions && IsWindowVisible(v.instructions) &&
            GetActiveWindow() == v.instructions;
  if (on) v.refocusInstructions = true;
  return on;
}

void ViewsEnd() {
  ViewsState& v = Views();
  if (v.host) StopDataTip(v.host);
  DestroyToolWindows();
  // From here on ViewsHaltedNow is false, so the views and menu commands leave the ended session
  // alone.
  v.session = nullptr;
  v.frames.clear();
  v.stackLineFrame.clear();
  v.watches = WatchList();
  v.flags &= ~(kFlagMachineState | kFlagInstructions | kFlagMemory | kFlagWatches | kFlagStackFilled | kFlagLocalsFilled);
}

// The handlers capture nothing and find the session when they run, so the table can be filled
// before any debugging starts.
void AddDebuggerViewCommands(CommandTable& table) {
  constexpr auto kOwner = CommandOwner::Debugger;
  constexpr auto kNone = DocumentNeed::None;
  table.Add(IDM_DBG_STACK, kOwner, kNone, [] { WhenHalted([] { FillStack(); }); });
  table.Add(IDM_DBG_LOCALS, kOwner, kNone, [] { WhenHalted([] { FillLocals(true); }); });
  table.Add(IDM_DBG_CPU, kOwner, kNone, [] { WhenHalted([] { ShowMachineState(); }); });
  table.Add(IDM_DBG_MEMORY, kOwner, kNone, [] { WhenHalted([] { ShowMemory(); }); });
  table.Add(IDM_DBG_INSTRUCTIONS, kOwner, kNone, [] { WhenHalted([] { ShowInstructions(); }); });
  table.Add(IDM_DBG_WATCHES, kOwner, kNone, [] { WhenHalted([] { ShowWatchWindow(true); }); });
  table.Add(IDM_DBG_EVALUATE, kOwner, kNone, [] { WhenHalted([] { ShowEvaluateDialog(); }); });
  table.Add(IDM_DBG_INSERT_WATCH, kOwner, kNone, [] { WhenHalted([] { ShowWatchDialog(); }); });
  table.Add(IDM_DBG_EDIT_BREAKPOINTS, kOwner, kNone, [] { WhenHalted([] { ShowBreakpointDialog(); }); });
  table.Add(IDM_DBG_INFO, kOwner, kNone, [] { WhenHalted([] { ShowProgramInformation(); }); });
}

}  // namespace vexal::debugger
