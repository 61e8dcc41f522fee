// The Search menu's rows of the command table: find (1137, Alt+F3), find next (1135, F3),
// find previous (1136, Ctrl+F3) and replace (1120).
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::search::win32 {

void AddSearchCommands(CommandTable& table);

}  // namespace vexal::search::win32
