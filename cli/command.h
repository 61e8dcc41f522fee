// One subcommand of vexal-cli. Each cmd_<name>.cpp defines its entry and registers it:
//
//   static int RunFoo(const std::vector<std::string>& args) { ... }
//   VEXAL_CLI_COMMAND("foo", "foo FILE...   what it does", RunFoo);
//
// args holds the words after the subcommand name. Exit codes: 0 success, 2 error unless the
// subcommand says otherwise; messages go to standard error.
#pragma once
#include <string>
#include <vector>

namespace vexal::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct CommandInfo {
  const char* name;
  const char* usage;
  CommandFn run;
};

bool RegisterCommand(const CommandInfo& info);
const std::vector<CommandInfo>& Commands();

}  // namespace vexal::cli

#define VEXAL_CLI_CAT2(a, b) a##b
#define VEXAL_CLI_CAT(a, b) VEXAL_CLI_CAT2(a, b)
#define VEXAL_CLI_COMMAND(name, usage, fn) \
  static const bool VEXAL_CLI_CAT(vexal_cli_registered_, __LINE__) = \
      ::vexal::cli::RegisterCommand({name, usage, fn})
