// The lexer of CMS files: numbers, identifiers, "@" strings, ":" and ";", with line ends and
// blanks skipped. It works on the file as seen with LF line ends (line_ends.h).
#pragma once
#include <string>
#include <string_view>

#include "cms/archive/diagnostics.h"

namespace vexal::cms {

enum class TokenKind { Number, Identifier, String, Colon, Semicolon, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view text;
};

class CmsLexer {
 public:
  CmsLexer(std::string_view text, size_t start, CmsDiagnostics& diag) : s_(text), pos_(start), diag_(diag) {}

  // Reads the next token into Current().
  void Next();
  const Token& Current() const { return cur_; }
  bool IsKeyword(std::string_view word) const { return cur_.kind == TokenKind::Identifier && cur_.text == word; }

  // After a String token: reads the string's contents ("@@" is one "@") up to its closing "@".
  // More than `limit` characters is an error; so is the end of the file. Then reads the next token.
  bool ReadString(std::string& out, size_t limit, size_t keep = std::string::npos);
  int Line() const { return line_; }

 private:
  std::string_view s_;
  size_t pos_;
  int line_ = 1;
  Token cur_;
  CmsDiagnostics& diag_;
};

}  // namespace vexal::cms
