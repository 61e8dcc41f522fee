// The IDE's debugging run: the debugger's commands in the frame's command table (start, Execute,
// the steps, Run to cursor, Set next statement, Breakpoint, Break, Restart, Stop debugging, the
// Modules menu), the debug menus swapped in and out, and the frame's hooks for attaching, for
// a program named on the command line and for ending the run when Vexal closes.
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::debugger {

void AddDebuggerCommands(CommandTable& table);

}  // namespace vexal::debugger
