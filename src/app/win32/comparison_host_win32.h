// The comparison windows' host over the running shell.
#pragma once
#include "utils/win32/comparison_host.h"

namespace vexal {

ComparisonHost& ShellComparisonHost();

}  // namespace vexal
