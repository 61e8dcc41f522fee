// The scanner's parser parameters: which #include lines it follows (the two "IncludeFlags" bits
// the "Parser parameters" dialog sets) and the include path it searches, which the dialog shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexal::analysis {

struct ParserParameters {
  bool followQuoted = false;  // #include "..." lines
  bool followAngled = false;  // #include <...> lines
};

[[nodiscard]] ParserParameters ParserParametersOf(std::int32_t includeFlags);
// `includeFlags` with the two bits set from `p`; any other bit is kept as it was.
[[nodiscard]] std::int32_t WithParserParameters(std::int32_t includeFlags, const ParserParameters& p);

// The include path the scanner searches: the open project's include folders when it names any,
// otherwise the compiler family's include path. `projectIncludes` is empty without a project.
[[nodiscard]] std::string ScannerIncludePath(const std::optional<std::string>& projectIncludes,
                                             const std::string& compilerIncludePath);

// An include path shown one folder a line ("\r\n" between folders), for a multi-line field.
[[nodiscard]] std::string IncludePathLines(std::string_view path);

}  // namespace vexal::analysis
