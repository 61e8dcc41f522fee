// "Search definition" for C: what the identifier at the cursor is and where it is defined.
// The sources of definitions are handed in, so the finder works the same on documents, on
// plain text and with whatever the declaration analysis supplies.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/scanner/brace_match.h"
#include "analysis/scanner/browse_file.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/structure_index.h"

namespace vexal::analysis {

struct DefinitionPlace {
  std::string file;                // the file (or document name) holding it
  const void* document = nullptr;  // the open document, when it is one
  std::int32_t line = 0;           // 1-based
  std::string text;                // what to show (kept text, browse lines, declaration)
};

struct DefinitionSources {
  const void* currentDocument = nullptr;  // the document being searched from
  std::function<const StructureEntry*(std::string_view)> structure;
  std::function<std::optional<DefinitionPlace>(std::string_view)> member;  // a field of a structure
  std::function<std::optional<DefinitionPlace>(std::string_view)> parameter, local, global;
  std::function<std::optional<DefinitionPlace>(std::string_view)> function;  // the function index of all documents
  std::function<std::optional<BrowseHit>(std::string_view)> browse;
  std::function<std::optional<DefinitionPlace>(std::string_view)> firstDefinition;
};

struct DefinitionResult {
  enum Kind {
    Message,     // `text` for the status bar
    ErrorBox,    // `text` for the error box
    OpenInclude, // `text` is the file named by the #include line
    Found,       // `place`, found as `what` ("Structure", "Argument", "Local", ...)
    CaseLabels,  // `lines`: the case and default labels of the switch at the cursor
    Switch,      // `lines[0]`: the switch enclosing the case label at the cursor
  } kind = Message;
  std::string text;
  std::string what;
  DefinitionPlace place;
  std::vector<std::int32_t> lines;  // 1-based
};

DefinitionResult FindDefinition(const LineSource& src, TextPos dot, const DefinitionSources& sources);

// The first line (1-based) where `name` stands as code, for a simple first-definition source.
// `skipLine` (0-based) is passed over.
std::optional<std::int32_t> FirstCodeOccurrence(const LineSource& src, std::string_view name, std::int32_t skipLine = -1);

}  // namespace vexal::analysis
