// Whether an outside program is there to be used: it starts and ends with exit code 0 when asked
// for its version, with its output thrown away. The benchmarks use it to decide whether to time
// an installed tool beside Vexal's own engine.
#pragma once
#include <string>

#include "platform/process_runner.h"

namespace vexal {

bool ProgramAnswers(ProcessRunner& runner, const std::string& program);

}  // namespace vexal
