// Probing an outside program; see program_probe.h.
#include "platform/program_probe.h"

#include "platform/os_primitives.h"

namespace vexal {

// An empty stdinPath means the null device, so a program that reads its input meets the end of
// file instead of waiting for the user.
bool ProgramAnswers(ProcessRunner& runner, const std::string& program) {
  const char* nowhere = NullDevicePath();
  ProcessSpec probe;
  probe.program = program;
  probe.args = {"--version"};
  probe.stdoutPath = nowhere;
  probe.stderrPath = nowhere;
  ProcessResult r = runner.Run(probe);
  return r.started && r.exitCode == 0;
}

}  // namespace vexal
