// The lexical rules of C shared by the function recogniser, the structure index, the call
// analysis, the syntax check and brace matching: character classes, comments, string and
// character constants (a backslash escapes the next character), and preprocessor lines with
// their continuation lines.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "editor/language/line_source.h"

namespace vexal::analysis {

struct CharClasses {
  std::array<bool, 256> ident{};  // letters, digits, "_"
  std::array<bool, 256> head{};   // what a function head may hold
  CharClasses();
};
const CharClasses& Classes();
inline bool IsIdentChar(char c) { return Classes().ident[static_cast<unsigned char>(c)]; }
inline bool IsHeadChar(char c) { return Classes().head[static_cast<unsigned char>(c)]; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The first offset at or after `from` that is not a blank or tab.
std::size_t SkipBlanks(std::string_view line, std::size_t from);

// A double-quoted string whose text starts at `from` (just after the opening quote, or at 0 on
// a continued line). Returns the offset just past the closing quote, or the line's length when
// the line ends first; `continues` is set when a final backslash carries the string on.
std::size_t SkipStringBody(std::string_view line, std::size_t from, bool& closed, bool& continues);

// A character constant at `quote`. Returns the offset past its closing quote, or npos when the
// text there is not a well-formed constant ('c', '\c', '\ooo', '\xhh'). `lenient` also accepts
// constants of up to four characters, as compilers do.
std::size_t SkipCharConstant(std::string_view line, std::size_t quote, bool lenient);

// The end of a block comment whose text starts at `from`: the offset past "*/", or npos.
std::size_t FindCommentEnd(std::string_view line, std::size_t from);
// Goes on through a block comment whose text starts at `from`: returns the offset past "*/" and
// clears `inComment`, or returns the line's length (the comment goes on) and leaves it set.
std::size_t PassComment(std::string_view line, std::size_t from, bool& inComment);

enum class Directive { If, Elif, Else, Endif, Include, Other };
// For a line whose first significant character is "#": the directive and, for #include, the
// offset just past the word.
Directive ClassifyDirective(std::string_view line, std::size_t hash, std::size_t* after = nullptr);
// Whether the line is a preprocessor line; `hash` receives the offset of the "#".
bool IsPreprocessorLine(std::string_view line, std::size_t* hash = nullptr);

// Skips the preprocessor line `index` and its continuation lines. Returns the index of the first
// line after them; when a block comment opens in the directive and stays open, `commentOpen`
// is set and the result is the line in which the comment continues.
std::int32_t SkipPreprocessor(const LineSource& src, std::int32_t index, bool& commentOpen);

// Whether the word at `pos` (an identifier start) equals `word` as a whole word.
bool WordAt(std::string_view line, std::size_t pos, std::string_view word);

}  // namespace vexal::analysis
