// What the user looks at while the debuggee is halted: the debugger pane's pages (stack,
// locals, debug log, automatic values) in the output window's debug tabs, the four tool
// windows (machine state, machine instructions, memory, watches), the evaluate, watch and
// exception dialogs. Every visible view is refreshed after each halt, on the user-interface
// thread: the debug thread only posts the request.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vexal {
class CommandTable;
}

namespace vexal::debugger {

class DebugSession;
struct StopInfo;

// The run began (user-interface thread): the pane switches to its debug tabs.
void ViewsBegin(DebugSession& session, const std::string& program, const std::string& arguments);
// The debuggee halted (debug thread): the views are refreshed on the user-interface thread.
void ViewsHalted(const StopInfo& stop);
// The run ends (user-interface thread, before the session goes): the tool windows close.
void ViewsEnd();
// The debuggee goes on: the data tip goes.
void ViewsResumed();

// Step in goes by machine instruction while the machine-instruction window has the focus; the
// focus goes back to it after the halt.
bool InstructionStepping();

// What the breakpoint dialog calls to set or take away the breakpoint of a source line: the same
// toggle as F2 (the editor's marks follow). True when it was carried out.
void SetBreakpointToggle(std::function<bool(const std::string& file, std::uint32_t line)> toggle);

// Commands 370, 500, 510, 520, 540, 550, 1146, 3007, 3009, 3010.
void AddDebuggerViewCommands(CommandTable& table);

}  // namespace vexal::debugger
