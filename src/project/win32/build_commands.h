// The build commands of the "&Compiler" menu: Make (F9, and Stop build while make runs), Show
// results, Link, Rebuild all, Compile the active file, Execute the target with the up-to-date
// test first.
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::project::win32 {

void AddBuildCommands(CommandTable& table);
// True while a makefile is generated or make runs: commands that change the project refuse.
bool BuildBusy();
// The "&Execute %s" item of the "&Compiler" menu, named after the open project's target (none
// without a program to run).
void RebuildExecuteEntry();

}  // namespace vexal::project::win32
