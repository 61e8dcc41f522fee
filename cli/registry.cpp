/*
 * Keeps the table of subcommands that each VEXAL_CLI_COMMAND fills before main searches and lists
 * it.
 */
#include "command.h"

namespace vexal::cli {

// A static inside a function is built on first use, so the table exists for the earliest
// registration whichever source file is initialised first.
static std::vector<CommandInfo>& Table() {
  static std::vector<CommandInfo> table;
  return table;
}

bool RegisterCommand(const CommandInfo& info) {
  Table().push_back(info);
  return true;
}

const std::vector<CommandInfo>& Commands() { return Table(); }

}  // namespace vexal::cli
