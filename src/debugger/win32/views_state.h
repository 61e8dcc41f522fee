// The state the debugger's views share during a run and, for the display choices, for the
// whole application run: the session, the window flags, the watches, the last halt and the
// registers of the previous one.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "debugger/engine/evaluator.h"
#include "debugger/engine/stack_walker.h"
#include "debugger/engine/stop_info.h"
#include "debugger/engine/watch_list.h"
#include "debugger/views/memory_view.h"
#include "debugger/views/pane_pages.h"
#include "debugger/views/register_view.h"
#include "debugger/views/value_rows.h"

namespace vexal::debugger {

class DebugSession;

// The debugger window flags.
enum ViewFlag : std::uint32_t {
  kFlagMachineState = 0x1,
  kFlagInstructions = 0x2,
  kFlagStackFilled = 0x4,
  kFlagLocalsFilled = 0x8,
  kFlagMemory = 0x10,
  kFlagWatches = 0x20,
  kFlagCodeBytes = 0x100,
  kFlagSourceLines = 0x200,
  kFlagMemBytes = 0x400,
  kFlagMemShorts = 0x800,
  kFlagMemLongs = 0x1000,
  kFlagMemBase10 = 0x2000,
  kFlagMemBase16 = 0x4000,
  kFlagInstructionFocus = 0x8000,
  kFlagShownOnce = 0x10000,
};

struct ViewsState {
  DebugSession* session = nullptr;
  std::string program, arguments;
  HWND host = nullptr;              // message-only window that runs the refresh
  std::uint32_t flags = 0;
  bool firstRefresh = true;
  bool refocusInstructions = false;   // an instruction step: the focus returns after the halt
  bool hexRegisters = true;
  int radix = 10;

  std::mutex stopLock;              // the debug thread writes pendingStop
  std::optional<StopInfo> pendingStop;
  StopInfo lastStop;
  std::uint32_t breakAddress = 0;   // the last exception's (or halt's) address

  Registers regs;
  std::optional<Registers> previousRegs;
  std::optional<FloatRegisters> fpu, previousFpu;
  WatchList watches;
  LocalsPage locals;
  std::vector<StackFrame> frames;
  std::vector<int> stackLineFrame;  // list line -> frame index
  std::vector<int> stackLineArgument;  // list line -> argument index in its frame (-1: the function line)
  MemoryDump memory;
  std::string memoryText = "";
  std::map<std::string, std::vector<std::string>> sources;  // file -> lines, read once a run

  HWND cpu = nullptr, instructions = nullptr, memoryWindow = nullptr, watchWindow = nullptr, valueWindow = nullptr;
};

ViewsState& Views();
// The evaluation context of the halted debuggee (current function, its frame pointer).
EvalContext ViewContext();
bool ViewsHaltedNow();
// The text of a source line (1-based) of a module, or "".
std::string SourceLine(std::uint32_t module, std::uint32_t line);

// Tool windows (tool_windows.cpp).
void RegisterToolClasses();
void ShowMachineState();
void ShowInstructions();
void ShowMemory();
void ShowWatchWindow(bool startEntry);
void RefreshToolWindows();
void DestroyToolWindows();
// Rewrites the watch window's rows from the watch list.
void FillWatchWindow();
// The value dialog: one value laid out as rows, titled by the expression.
void ShowValueWindow(EvalContext& c, const std::string& expression);

// Dialogs (debugger_dialogs.cpp).
void ShowEvaluateDialog();
void ShowWatchDialog();
void ShowExceptionDialog(const StopInfo& stop);
// The breakpoint dialog (breakpoint_dialog.cpp).
void ShowBreakpointDialog();
// The program information sheet (program_info.cpp).
void ShowProgramInformation();

// The data tip (data_tip.cpp): the host window's timer polls the mouse.
void StartDataTip(HWND host);
void StopDataTip(HWND host);
void DataTipTick(HWND host);
void HideDataTip();
bool DataTipShown();

// Sets a watch on a text; false with the message shown to the user.
bool SetWatch(const std::string& text);

}  // namespace vexal::debugger
