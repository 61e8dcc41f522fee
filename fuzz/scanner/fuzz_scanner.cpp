// Fuzzes the source scanner: the input is read as a file of every language and run through
// the recognisers, comment regions, structure index, syntax check, call analysis, delimiter
// matching and description search. Nothing may crash or hang, and entries must name lines
// that exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/scanner/brace_match.h"
#include "editor/language/comment_regions.h"
#include "editor/language/language.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "analysis/scanner/structure_index.h"
#include "analysis/scanner/syntax_check.h"

using namespace vexal;
using namespace vexal::analysis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const LanguageList languages;
  TextLines src(std::string(reinterpret_cast<const char*>(data), size), "FUZZ.C");
  const std::int32_t count = src.LineCount();
  for (const auto& lang : languages.All()) {
    FunctionScan scan = FindFunctions(src, *lang);
    for (const auto& f : scan.functions) {
      if (f.startLine < 0 || f.startLine >= count || f.headLine < 1 || f.headLine > count || f.endLine >= count)
        __builtin_trap();
      FindDescriptionLine(src, f);
      FunctionHeadText(src, f);
    }
    if (lang->functionFinder == FunctionFinder::C) {
      CollectCalls(src, scan.functions);
      FunctionAt(scan.functions, count / 2);
    }
    BuildCommentRegions(src, *lang);
  }
  StructureIndex index;
  index.Scan(src, &src, "FUZZ.C", {});
  CheckCSyntax(src, "FUZZ.C");
  if (count > 0) {
    std::int32_t line = static_cast<std::int32_t>(size % static_cast<std::size_t>(count));
    std::int32_t len = static_cast<std::int32_t>(src.Line(line).size());
    if (len > 0) MatchDelimiter(src, {line, static_cast<std::int32_t>(size % static_cast<std::size_t>(len))});
  }
  return 0;
}
