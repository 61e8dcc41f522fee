// The debug information of an image as text, one item a line, in a stable form: modules with
// their source files and code ranges, functions with their ranges, lines and locals, statics,
// constants, and the globals. Used by `vexal-cli dbginfo`.
#pragma once
#include <ostream>
#include <string>

#include "debugger/dbginfo/debug_info.h"

namespace vexal::dbginfo {

void WriteReport(const DebugInfo& info, const std::string& path, std::ostream& out);

}  // namespace vexal::dbginfo
