// Words and character steps in a document: the word at the dot (letters, digits and
// underscore), the next and previous word, and moving the dot by characters (a line end
// counting one).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vexal {

class Editor;
struct TextLine;

bool IsWordChar(char c);

struct WordSpan {
  std::uint32_t start = 0, end = 0;  // offsets in the dot line
};
// The word under the dot, or the one before it on the line (stepping left over other
// characters); nothing when the line has none there.
std::optional<WordSpan> WordAtDot(Editor& ed);
std::string WordText(const TextLine& line, const WordSpan& w);
// The word that ends at the dot (for completion), at most `limit` characters.
std::string WordBeforeDot(Editor& ed, std::uint32_t limit = 40);

// Moves the dot by n characters (negative: back); false when it could not move all the way
// (it stays where it stopped).
bool StepDot(Editor& ed, std::int64_t n);
// To the start of the next word / the previous word; false at the ends of the document.
bool NextWord(Editor& ed);
bool PreviousWord(Editor& ed);

}  // namespace vexal
