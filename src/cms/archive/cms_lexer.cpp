// The CMS file lexer; see cms_lexer.h.
#include "cms/archive/cms_lexer.h"

#include <algorithm>

#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

// Splits the text into tokens on demand, holding one current token. Next stops just behind an
// opening "@" with the contents unread, so ReadString has to follow before another Next, or the
// contents would be lexed as ordinary tokens. Both methods advance the same position and line
// count. Token texts are views into the input, which must outlive them.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void CmsLexer::Next() {
  for (;;) {
    if (pos_ >= s_.size()) {
      cur_ = {TokenKind::End, {}};
      return;
    }
    const char c = s_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\f') {
      ++pos_;
      continue;
    }
    const size_t start = pos_;
    if (IsDigit(c)) {
      while (pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == '.')) ++pos_;
      cur_ = {TokenKind::Number, s_.substr(start, pos_ - start)};
      return;
    }
    if (IsLetter(c)) {
      while (pos_ < s_.size() && (IsLetter(s_[pos_]) || IsDigit(s_[pos_]) || IsIdentifierCharacter(s_[pos_]))) ++pos_;
      cur_ = {TokenKind::Identifier, s_.substr(start, pos_ - start)};
      return;
    }
    ++pos_;
    if (c == '@') {
      cur_ = {TokenKind::String, {}};
      return;
    }
    if (c == ':') {
      cur_ = {TokenKind::Colon, s_.substr(start, 1)};
      return;
    }
    if (c == ';') {
      cur_ = {TokenKind::Semicolon, s_.substr(start, 1)};
      return;
    }
    // An unknown character is reported and skipped; the loop goes on to the next token.
    diag_.Notice(std::string("unknown Character: ") + c);
  }
}

bool CmsLexer::ReadString(std::string& out, size_t limit, size_t keep) {
  out.clear();
  size_t length = 0;
  for (;;) {
    size_t at = s_.find('@', pos_);
    if (at == std::string_view::npos) {
      diag_.Error("Missing end of string '@'");
      return false;
    }
    std::string_view piece = s_.substr(pos_, at - pos_);
    for (char c : piece)
      if (c == '\n') ++line_;
    const bool doubled = at + 1 < s_.size() && s_[at + 1] == '@';
    // A doubled "@" counts as one character: "a@@b" adds 2, then 1, giving 3.
    length += piece.size() + (doubled ? 1 : 0);
    if (length > limit) {
      diag_.Error("string buffer overflow -- truncating string");
      return false;
    }
    // Text beyond `keep` is dropped but still scanned and counted against `limit`, so the position
    // ends up behind the closing "@" all the same.
    if (out.size() < keep) {
      out.append(piece.substr(0, std::min(piece.size(), keep - out.size())));
      if (doubled && out.size() < keep) out += '@';
    }
    pos_ = at + (doubled ? 2 : 1);
    if (!doubled) break;
  }
  Next();
  return true;
}

}  // namespace vexal::cms
