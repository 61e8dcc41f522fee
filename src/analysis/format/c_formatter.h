// The C formatter: re-lays out C text by its nesting (statements, braces in one of two styles,
// declarations and comments in fixed columns, comments filled at a right margin) and writes it
// as plain text, RTF or print markup. Only the white space between tokens changes: every token,
// preprocessor line and literal is written as it was read. When the engine cannot follow the text
// to its end it says where it stopped and the caller keeps the input as it was.
#pragma once
#include <string_view>

#include "analysis/format/format_options.h"

namespace vexal::analysis::format {

[[nodiscard]] FormatResult FormatText(std::string_view input, const FormatSettings& settings);

}  // namespace vexal::analysis::format
