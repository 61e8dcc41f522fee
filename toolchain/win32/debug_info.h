// Adds the symbol table and the debug information to a program the linker has just written.
#pragma once
#include <string>
#include <vector>

#include "toolchain/core/link_symbols.h"

namespace vexal::toolchain {

bool AddDebugInfo(const std::string& program, const std::vector<LinkedSymbol>& symbols, std::string& error);

}  // namespace vexal::toolchain
