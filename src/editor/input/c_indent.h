// The C rules of automatic indentation: how a new line's indentation follows from the line
// just completed and the one before it.
#pragma once
#include <cstdint>
#include <string_view>

namespace vexal {

// Whether a word is one of C's keywords.
bool IsCKeyword(std::string_view word);
// The display width of a line's leading blanks and tabs.
std::uint32_t IndentWidth(std::string_view line, std::uint32_t tabWidth);
// The number of leading blanks and tabs.
std::uint32_t IndentLength(std::string_view line);
// +1: indent one tab width deeper after `completed`; -1: one less (the completed line was the
// single statement of the control line `before`); 0: keep.
int CIndentStep(std::string_view completed, std::string_view before);

}  // namespace vexal
