// Syntax colouring of one row: the row's display text cut into spans of one ink each. Comment
// parts come from the document's comment regions (already converted to columns); everything
// else goes through the language's rules: preprocessor directives, keywords from the language's
// keyword table, strings and character constants (never searched for keywords), numbers (so
// that suffixes and exponents are not taken for keywords), and the Fortran continuation column.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vexal {

struct LanguageDef;

enum class Ink : std::uint8_t { Text, Keyword, Comment, String, Number, Continuation };

struct InkSpan {
  std::uint32_t begin = 0, end = 0;  // display columns, end excluded
  Ink ink = Ink::Text;
  bool operator==(const InkSpan&) const = default;
};

struct ColumnRange {
  std::uint32_t begin = 0, end = 0;  // end excluded
  bool operator==(const ColumnRange&) const = default;
};

// Colours `columns` (a row's display text). `comments` are in order and do not overlap; a null
// language (or one without keywords) gives plain text outside the comments. Spans cover the
// whole text in order; neighbours of the same ink are merged.
void ColourRow(std::string_view columns, const LanguageDef* language, const std::vector<ColumnRange>& comments,
               std::vector<InkSpan>& out);

// True for the directive words coloured after a "#".
bool IsPreprocessorDirective(std::string_view word);

}  // namespace vexal
