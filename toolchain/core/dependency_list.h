// The dependency list ocm -M writes for the makefile writer: one header path per line, each
// absolute, in the order first included, without repeats and without the source itself. Blanks
// are escaped with a backslash, as make reads them in a prerequisite list.
#pragma once
#include <string>
#include <vector>

namespace vexal::toolchain {

std::string FormatDependencyList(const std::string& source, const std::vector<std::string>& headers);

}  // namespace vexal::toolchain
