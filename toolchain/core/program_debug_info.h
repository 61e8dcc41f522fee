// The debug information of a program linked by the embedded linker: its stabs records (.stab and
// .stabstr sections) and its symbols become NB09 CodeView data and a COFF symbol table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/core/link_symbols.h"

namespace vexal::toolchain {

struct DebugInfoResult {
  std::string image;  // the program with its debug information
  std::string error;  // empty on success
};

DebugInfoResult AddProgramDebugInfo(std::string_view image, const std::vector<LinkedSymbol>& symbols);

}  // namespace vexal::toolchain
