// The command handler table: which part of the program owns each numbered command, and a
// clear word for the commands whose part is not in this version yet (never a silent nothing).
#pragma once
#include <string>
#include <string_view>

namespace vexal {

enum class CommandOwner {
  None,         // not a command of the handler table
  Shell,        // the shell's own commands (statistics, keys, help, version...)
  Text,         // documents and files
  Undo,         // undo, cut and paste
  Search,       // find and replace
  Input,        // selection and motion
  Project,      // projects and resource files
  Build,        // compiling and make
  Config,       // the configuration sheets
  Debugger,
  Versions,     // version control
  Analysis,     // scanner, metrics, function tree, declarations
  Utilities,    // comparison, grep, binary editor, cross reference, help files, string tables
};

// The owner of a command in the handler table; None for the commands handled in place and
// the numeric ranges.
CommandOwner OwnerOfCommand(int command);
// Whether that part is in this version of the program.
bool OwnerAvailable(CommandOwner owner);
// What the user is told when a command's part is not there yet.
std::string NotAvailableText(int command);
// The number of rows of the handler table.
int HandlerTableSize();

}  // namespace vexal
