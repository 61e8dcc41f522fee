// vexal-cli: runs one engine of Vexal from the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "command.h"

static void PrintUsage(FILE* to) {
  std::fprintf(to, "usage: vexal-cli COMMAND [ARGS...]\n\ncommands:\n");
  // A copy, so that sorting leaves the shared table alone. Sorting is needed because the order of
  // registration across source files is not fixed.
  auto commands = vexal::cli::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
  for (const auto& c : commands) std::fprintf(to, "  %s\n", c.usage);
}

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    // Help that was asked for is a success on standard output; a missing command is an error on
    // standard error.
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : vexal::cli::Commands()) {
    if (std::strcmp(c.name, argv[1]) == 0) {
      std::vector<std::string> args(argv + 2, argv + argc);
      // An exception derived from std::exception that leaves a command becomes a message and exit
      // code 2 instead of ending the process through std::terminate.
      try {
        return c.run(args);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vexal-cli %s: %s\n", c.name, e.what());
        return 2;
      }
    }
  }
  std::fprintf(stderr, "vexal-cli: unknown command '%s'\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
