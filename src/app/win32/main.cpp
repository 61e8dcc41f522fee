// The entry of vexal.exe: put the parts together, skip the program name and start.
#include <windows.h>

#include <string>

#include "app/win32/command_wiring.h"
#include "shell/core/command_line.h"
#include "shell/win32/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vexal::ShellWiring wiring;
  wiring.addCommands = vexal::AddPartCommands;
  std::string rest = vexal::SkipProgramName(GetCommandLineA());
  return vexal::StartUp(instance, rest, SW_SHOWNORMAL, wiring);
}
