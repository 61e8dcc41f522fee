// The conversion behind AddProgramDebugInfo, open to tests: stabs and linker symbols of a
// program to the writer's CodeView content and COFF symbols. Names get the C decoration the
// debugger looks for: the linker's "main" is "_main"; stdcall names come decorated already
// ("_WndProc@16").
#pragma once
#include <string>
#include <vector>

#include "debugger/dbgwriter/dbgwriter.h"
#include "toolchain/core/link_symbols.h"
#include "toolchain/core/pe_sections.h"
#include "toolchain/core/stabs.h"

namespace vexal::toolchain {

std::string CName(const std::string& linkName);
bool IsSourceSymbol(const std::string& linkName);  // not one of the linker's own ("IAT.exit")

dbgwriter::CodeViewInfo StabsToCodeView(const PeSections& pe, const std::vector<Stab>& stabs,
                                        const std::vector<LinkedSymbol>& symbols);
std::vector<dbgwriter::CoffSymbol> CoffSymbols(const PeSections& pe, const std::vector<LinkedSymbol>& symbols);

}  // namespace vexal::toolchain
