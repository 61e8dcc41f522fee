// The function recognisers, one per kind of language, and the dispatch by language.
#pragma once
#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal {
struct LanguageDef;
}

namespace vexal::analysis {

FunctionScan FindCFunctions(const LineSource& src);
FunctionScan FindFortranFunctions(const LineSource& src);
FunctionScan FindPascalFunctions(const LineSource& src);
// Start and end patterns of the language; "%s: open function definition" names `src`.
FunctionScan FindPatternFunctions(const LineSource& src, const LanguageDef& lang);

// The function finder of `lang` (Eiffel finds nothing).
FunctionScan FindFunctions(const LineSource& src, const LanguageDef& lang);

}  // namespace vexal::analysis
