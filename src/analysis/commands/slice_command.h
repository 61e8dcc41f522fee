// "Slice by local": the lines of the function at the dot that name one of its locals or
// parameters (the word at the dot), or, when the dot is on no such name, the list of the
// function's locals and parameters with their uses. Each listed line names its file line, so
// a double click in the output window goes there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal::analysis {

inline constexpr const char* kSliceTitleText = "Slice of %s in %s";   // the local, the function
inline constexpr const char* kLocalsTitleText = "Locals in %s";       // the function
inline constexpr const char* kNoLocalsText = "No locals or parameters in %s";

struct ListedLine {
  std::string text;
  std::int32_t line = 0;  // 1-based line of the document it stands for; 0 for the title
};

// The title line first, then one line per hit: "name(line): text".
[[nodiscard]] std::vector<ListedLine> SliceByLocal(const LineSource& src, const FunctionEntry& f,
                                                   std::string_view local, std::string_view fileName);
// The title, then "name: words  (n uses)" per local and parameter, at its declaration line.
[[nodiscard]] std::vector<ListedLine> LocalsOfFunction(const LineSource& src, const FunctionEntry& f);
// Whether `word` is a local or a parameter of the function.
[[nodiscard]] bool IsLocalOf(const LineSource& src, const FunctionEntry& f, std::string_view word);
// The identifier around a 0-based offset of a line, or empty.
[[nodiscard]] std::string IdentifierAt(std::string_view line, std::size_t offset);

}  // namespace vexal::analysis
