// Starting outside programs. Arguments are passed as a list and quoted by the platform
// (never through a command interpreter); standard handles can be redirected to files.
#pragma once
#include <string>
#include <vector>

namespace vexal {

struct ProcessSpec {
  std::string program;               // full path, or a name looked up on the PATH
  std::vector<std::string> args;     // not including the program
  std::string workDir;               // empty: the current folder
  std::string stdinPath;             // empty: the null device
  std::string stdoutPath;            // empty: inherited
  std::string stderrPath;            // empty: inherited
  bool stderrToStdout = false;
  bool hideWindow = true;
  // No console of its own (Windows): for a console program whose output goes to files, this
  // spares the console host process a new console costs.
  bool detached = false;
};

struct [[nodiscard]] ProcessResult {
  bool started = false;
  int exitCode = -1;
  std::string error;  // why it did not start
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts the program and waits for it to end.
  virtual ProcessResult Run(const ProcessSpec& spec) = 0;
};

ProcessRunner& RealProcessRunner();

// One argument quoted for a Windows command line, by the rules the C run-time uses to split it.
std::string QuoteWindowsArgument(const std::string& arg);
std::string BuildWindowsCommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace vexal
