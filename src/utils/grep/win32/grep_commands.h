// The rows of "&Grep..." (1150) and "&Symbol usage" (1204): the grep dialog, the search, and
// the hits listed in the output window, where a double click opens the file at the line.
#pragma once
#include <string>

namespace vexal {
class CommandTable;
}

namespace vexal::grep::win32 {

void AddGrepCommands(CommandTable& table);

// The usage of a name given by another window (the function tree, the analysis dialog): every
// line of the open documents that names it, listed as "&Symbol usage" lists them.
void ShowUsageOfName(const std::string& name);

}  // namespace vexal::grep::win32
