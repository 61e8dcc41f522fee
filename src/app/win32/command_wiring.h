// The commands of the parts outside the shell, added to the frame's command table when the
// program is put together. A part with commands gives a function that adds its rows
// (shell/commands/command_table.h) and is called from here, one line per part.
#pragma once

namespace vexal {

class CommandTable;

void AddPartCommands(CommandTable& table);
// The analysis windows' rows (metrics, the functions report, the function tree).
void AddAnalysisCommandRows(CommandTable& table);

}  // namespace vexal
