// One spelling of a path, for telling whether two paths name the same file or folder as
// Windows sees them: case is ignored, "\" and "/" are alike, trailing separators and leading
// "./" are dropped, and "" or "./" is ".". Nothing on disk is looked at.
#pragma once
#include <string>

namespace vexal {

std::string PathKey(const std::string& path);

}  // namespace vexal
