// The entry of vexal.exe: skip the program name and start.
#include <windows.h>

#include <string>

#include "shell/core/command_line.h"
#include "shell/win32/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::string rest = vexal::SkipProgramName(GetCommandLineA());
  return vexal::StartUp(instance, rest, SW_SHOWNORMAL);
}
