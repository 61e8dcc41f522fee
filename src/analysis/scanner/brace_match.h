// Matching delimiters (the "Goto matching brace" and "Goto matching #endif" command): from the
// character at the dot to its partner, passing over comments, strings, character constants
// and preprocessor lines.
#pragma once
#include <cstdint>
#include <optional>

#include "editor/language/line_source.h"

namespace vexal::analysis {

struct TextPos {
  std::int32_t line = 0;  // 0-based
  std::int32_t offset = 0;
  bool operator==(const TextPos&) const = default;
};

// Where the dot goes, or nothing when it stays.
std::optional<TextPos> MatchDelimiter(const LineSource& src, TextPos dot);

}  // namespace vexal::analysis
