// The frame's answers to the debugger's private messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vexal {
HWND ShowSourceForDebugger(const std::string& fileName);  // 4024
void ShowExecutionPoint(std::uint32_t line);              // 4074
void BreakpointRemoved(std::uint32_t line);               // 4314

// What the debugger lends the frame; set when the program is put together, empty otherwise.
struct DebuggerHooks {
  std::function<void()> restoreBreakpoints;                                // 4624
  std::function<void(unsigned long processId, bool ask)> attach;           // 10524, /p, /d
  std::function<void(const std::string& program, const std::string& arguments,
                     const std::string& directory)> debugProgram;          // a first name ".EXE"
  std::function<void()> endSession;                                        // the frame closes
  std::function<HMENU()> modulesMenu;                                      // 4104
};
DebuggerHooks& TheDebuggerHooks();
}  // namespace vexal
