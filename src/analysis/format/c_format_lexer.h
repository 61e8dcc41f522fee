// The formatter's lexical reader: cuts C text into the tokens the layout works on. Every token
// keeps its exact text, so the layout only ever changes the white space between tokens;
// preprocessor lines stay whole, comments keep their text and their column in the input.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::analysis::format {

enum class TokenKind : std::uint8_t {
  Word,         // identifiers and keywords
  Number,       // preprocessing numbers: 1e-5, 0x1Fu, .5
  Literal,      // string and character literals, with their prefix (L"..", u8"..")
  Punct,        // operators and punctuators, longest first ("<<=", "->", "...")
  Comment,      // "/* .. */"
  LineComment,  // "// .." (with its backslash continuations)
  Directive,    // a preprocessor line with its continuations, as written
  Newline,
  FormFeed,
  Splice,       // a backslash and line end between two tokens outside a preprocessor line
  Stray,        // a character C has no token for ("@", "`", a lone backslash)
};

struct Token {
  TokenKind kind = TokenKind::Newline;
  std::string_view text;
  std::uint32_t line = 1;    // 1-based input line where the token starts
  std::uint32_t column = 0;  // 0-based display column where it starts (tabs expanded)
  bool firstOnLine = false;  // only blanks before it on its input line
  bool glued = false;        // a splice with no blank on either side: it may join two tokens
};

struct LexResult {
  std::vector<Token> tokens;
  bool unterminatedComment = false;
  std::uint32_t unterminatedLine = 0;
};

// `text` must outlive the tokens (they point into it). A "\r" before "\n" should already be gone.
[[nodiscard]] LexResult LexC(std::string_view text, unsigned tabWidth);

// The length of the first token of `text` (comments and literals included); 0 for white space.
[[nodiscard]] std::size_t FirstTokenLength(std::string_view text);

// Whether writing `b` right after `a`, with nothing between, would be read as other tokens.
[[nodiscard]] bool WouldJoin(std::string_view a, std::string_view b);

// The C keywords the layout knows.
[[nodiscard]] bool IsCKeyword(std::string_view word);
// Words that begin or continue a declaration: types, qualifiers and storage classes.
[[nodiscard]] bool IsDeclarationKeyword(std::string_view word);

}  // namespace vexal::analysis::format
