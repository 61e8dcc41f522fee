// The browse file ocm -x writes beside the object (<base>.xrf), which Vexal's definition finder
// reads: first one line per source file ("<k> <path>", file k on line k), then one line per
// function defined, "<name> <file number> <line>". Lines end with a carriage return and a line
// feed. The functions come from the compiler's debug records of the object.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/core/stabs.h"

namespace vexal::toolchain {

std::string FormatBrowseFile(const std::string& source, const std::vector<Stab>& stabs);

// The stabs of an object file ("" sections give none).
std::vector<Stab> ObjectStabs(std::string_view object);

}  // namespace vexal::toolchain
