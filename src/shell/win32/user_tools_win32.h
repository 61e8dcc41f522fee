// Running user tools (commands 1300 to 1311) and the "Execute a program" command (1124):
// arguments as a list handed to CreateProcess, output captured by redirecting the handle.
#pragma once
#include <windows.h>

namespace vexal {

void RunUserTool(int command);
void ExecuteProgram();

}  // namespace vexal
