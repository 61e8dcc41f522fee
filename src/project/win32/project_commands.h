// The commands of the "&Project" menu and "&Generate Makefile", added to the frame's commands.
#pragma once
namespace vexal {
class CommandTable;
}

namespace vexal::project::win32 {

// The rows of the project commands in the frame's command table.
void AddProjectCommands(CommandTable& table);
// The project the settings named at start-up becomes the open project.
void AdoptProjectAtStartUp();

}  // namespace vexal::project::win32
