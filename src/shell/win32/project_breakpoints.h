// The open project's breakpoints and the editor's breakpoint marks kept in step: the project
// hands its stored list to the marks when it opens, and takes the marks' list (with the lines
// where the marks went) back whenever it is saved.
#pragma once
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal {

// The marks become `stored`; the files already open get theirs on their lines at once.
void TakeProjectBreakpoints(const std::vector<BreakpointEntry>& stored);
// The marks as the project stores them.
std::vector<BreakpointEntry> ProjectBreakpointsNow();
// The project closed: no marks remain.
void DropProjectBreakpoints();

}  // namespace vexal
