// The rows of "&Grep..." (1150) and "&Symbol usage" (1204): the grep dialog, the search, and
// the hits listed in the output window, where a double click opens the file at the line.
#pragma once

namespace vexal {
class CommandTable;
}

namespace vexal::grep::win32 {

void AddGrepCommands(CommandTable& table);

}  // namespace vexal::grep::win32
