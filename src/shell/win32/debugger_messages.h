// The frame's answers to the debugger's private messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace vexal {
HWND ShowSourceForDebugger(const std::string& fileName);  // 4024
void ShowExecutionPoint(std::uint32_t line);              // 4074
void BreakpointRemoved(std::uint32_t line);               // 4314
}  // namespace vexal
