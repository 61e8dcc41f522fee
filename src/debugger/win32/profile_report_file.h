// The end of a profiling run: the report "profile.info" written into the run's start
// directory (or the current one), or "No profile information available" when nothing was hit.
#pragma once
#include <string>

#include "debugger/profiler/profile.h"
#include "debugger/win32/debug_session.h"

namespace vexal::debugger {

// The path written, or empty when there was nothing to write or the file could not be written
// (the user has been told).
[[nodiscard]] std::string WriteProfileReport(const Profile& profile, const SessionOptions& run);

}  // namespace vexal::debugger
