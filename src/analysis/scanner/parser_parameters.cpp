// The parser parameters; see parser_parameters.h.
#include "analysis/scanner/parser_parameters.h"

#include "analysis/scanner/include_files.h"

namespace vexal::analysis {
namespace {

// Translates between the stored include flags and the two dialog choices, and picks and formats
// the include path, leaving the splitting to SplitIncludePath so that both agree on what counts as
// a folder.
constexpr auto kQuotedBit = static_cast<std::int32_t>(kFollowQuotedIncludes);
constexpr auto kAngledBit = static_cast<std::int32_t>(kFollowAngleIncludes);

bool OnlySeparators(std::string_view path) { return SplitIncludePath(path).empty(); }

}  // namespace

ParserParameters ParserParametersOf(std::int32_t includeFlags) {
  return {(includeFlags & kQuotedBit) != 0, (includeFlags & kAngledBit) != 0};
}

std::int32_t WithParserParameters(std::int32_t includeFlags, const ParserParameters& p) {
  // Both bits are cleared first so that an unticked choice is really removed: 7 with only
  // followQuoted set becomes 4, then 5.
  std::int32_t flags = includeFlags & ~(kQuotedBit | kAngledBit);
  if (p.followQuoted) flags |= kQuotedBit;
  if (p.followAngled) flags |= kAngledBit;
  return flags;
}

std::string ScannerIncludePath(const std::optional<std::string>& projectIncludes,
                               const std::string& compilerIncludePath) {
  // A project path such as ";;" names no folder and counts as absent, so the compiler's path is
  // used.
  if (projectIncludes && !OnlySeparators(*projectIncludes)) return *projectIncludes;
  return compilerIncludePath;
}

std::string IncludePathLines(std::string_view path) {
  std::string lines;
  for (const auto& folder : SplitIncludePath(path)) {
    if (!lines.empty()) lines += "\r\n";
    lines += folder;
  }
  return lines;
}

}  // namespace vexal::analysis
