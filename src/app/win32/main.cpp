// The entry of vexal.exe: put the parts together, skip the program name and start.
#include <windows.h>

#include <string>

#include "app/win32/command_wiring.h"
#include "project/win32/project_commands.h"
#include "shell/core/command_line.h"
#include "shell/win32/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  vexal::ShellWiring wiring;
  wiring.addCommands = vexal::AddPartCommands;
  wiring.afterStartUp = vexal::project::win32::AdoptProjectAtStartUp;
  std::string rest = vexal::SkipProgramName(GetCommandLineA());
  return vexal::StartUp(instance, rest, SW_SHOWNORMAL, wiring);
}
