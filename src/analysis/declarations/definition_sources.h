// The declarations the definition search asks for: the parameters and locals of the function
// at the dot, and the globals of the document and the files it includes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/declarations/declarations.h"
#include "analysis/scanner/definition_search.h"
#include "analysis/scanner/include_files.h"

namespace vexal {
class Document;
}

namespace vexal::analysis {

// #include lines followed as the options say, the quoted ones first beside `including`.
[[nodiscard]] IncludeReader IncludeReaderFor(const IncludeOptions& options, std::string including);

// Sources for the search from `dotLine` (0-based) of `doc`, whose function index is
// `functions`. The document and the index must outlive the search.
[[nodiscard]] DefinitionSources DeclarationSources(const Document& doc, const std::vector<FunctionEntry>& functions,
                                                   std::int32_t dotLine, IncludeReader includes);

}  // namespace vexal::analysis
