// The formatter's lexical reader.
#include "analysis/format/c_format_lexer.h"

#include <algorithm>
#include <array>

namespace vexal::analysis::format {
namespace {

// Cuts C text into tokens in one forward pass, each token being a view into the input. LexC tracks
// lines, columns and whether a directive may start, and handles newlines, form feeds, splices and
// directives itself; the rest goes to ReadToken, which picks a kind from the first characters and
// lets a helper find the end. DirectiveEnd uses ReadToken to step over comments, and WouldJoin
// reaches it through FirstTokenLength to test whether two texts would merge.
bool IsDigit(unsigned char c) { return static_cast<unsigned>(c - '0') < 10u; }
// Setting bit 0x20 folds upper case onto lower, and the unsigned cast turns anything below 'a'
// into a large value, so one comparison covers both ends. Bytes from 0x80 up count as letters,
// which keeps UTF-8 names in one word.
bool IsIdentStart(unsigned char c) { return c == '_' || c == '$' || static_cast<unsigned>((c | 0x20) - 'a') < 26u || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return IsIdentStart(c) || IsDigit(c); }
// "\n" and "\f" are left out because LexC gives them tokens of their own.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r'; }

// The first match wins, so a longer entry must stand before its own prefix: with "<<" ahead of
// "<<=", the text "<<=" would be cut into "<<" and "=".
constexpr std::array<std::string_view, 29> kPunctuators = {
    "%:%:", "<<=", ">>=", "...", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
    "*=",   "/=",  "%=",  "+=",  "-=", "&=", "^=", "|=", "##", "<:", ":>", "<%", "%>", "%:"};

constexpr std::string_view kSinglePunctuators = "[](){}.&*+-~!/%<>^|?:;=,#";

// The end of a literal that opens with `quote` at `i` (the position of the quote).
std::size_t LiteralEnd(std::string_view s, std::size_t i) {
  const char quote = s[i++];
  while (i < s.size()) {
    const char c = s[i];
    // The escaped character is stepped over unseen, so \" does not close the literal and a
    // backslash before a line end carries it on to the next line.
    if (c == '\\' && i + 1 < s.size()) {
      i += 2;
      continue;
    }
    if (c == quote) return i + 1;
    if (c == '\n') return i;  // an unterminated literal ends at its line
    ++i;
  }
  return i;
}

// The end of a "//" comment starting at i: its line, and the next ones while a backslash ends them.
std::size_t LineCommentEnd(std::string_view s, std::size_t i) {
  for (;;) {
    const std::size_t nl = s.find('\n', i);
    if (nl == std::string_view::npos) return s.size();
    // Blanks between the backslash and the line end are tolerated, and the bound i keeps the scan
    // from running back past the part being read.
    std::size_t back = nl;
    while (back > i && IsBlank(s[back - 1])) --back;
    if (back > i && s[back - 1] == '\\') {
      i = nl + 1;
      continue;
    }
    return nl;
  }
}

// Returns 0 when no punctuator starts here, which ReadToken turns into a Stray.
std::size_t PunctuatorLength(std::string_view s, std::size_t i) {
  for (const auto p : kPunctuators)
    if (p[0] == s[i] && s.compare(i, p.size(), p) == 0) return p.size();
  return kSinglePunctuators.find(s[i]) != std::string_view::npos ? 1 : 0;
}

std::size_t NumberEnd(std::string_view s, std::size_t i) {
  ++i;
  while (i < s.size()) {
    const char c = s[i];
    // A sign belongs to the number just after an exponent letter: "1e-5" is one token, while "1-5"
    // stops at the "-". By the same rule "0x1E+2" is one token, as C's preprocessing numbers
    // demand.
    if ((c == '+' || c == '-') && (s[i - 1] | 0x20) != 'e' && (s[i - 1] | 0x20) != 'p') break;
    if (c == '+' || c == '-' || c == '.' || IsIdentChar(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '\'' && i + 1 < s.size() && IsIdentChar(static_cast<unsigned char>(s[i + 1]))) {
      i += 2;  // a digit separator
      continue;
    }
    break;
  }
  return i;
}

bool IsLiteralPrefix(std::string_view word) { return word == "L" || word == "u" || word == "U" || word == "u8"; }

// The token at i (not white space): its kind and end.
std::pair<TokenKind, std::size_t> ReadToken(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    const std::size_t close = s.find("*/", i + 2);
    return {TokenKind::Comment, close == std::string_view::npos ? s.size() : close + 2};
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') return {TokenKind::LineComment, LineCommentEnd(s, i)};
  if (c == '"' || c == '\'') return {TokenKind::Literal, LiteralEnd(s, i)};
  // This test must come before the punctuators, or ".5" would be read as "." and "5".
  if (IsDigit(c) || (c == '.' && i + 1 < s.size() && IsDigit(static_cast<unsigned char>(s[i + 1]))))
    return {TokenKind::Number, NumberEnd(s, i)};
  if (IsIdentStart(c)) {
    std::size_t e = i + 1;
    while (e < s.size() && IsIdentChar(static_cast<unsigned char>(s[e]))) ++e;
    // The prefix has to touch the quote; the token then starts at the prefix, so L"x" is a single
    // Literal of four characters.
    if (e < s.size() && (s[e] == '"' || s[e] == '\'') && IsLiteralPrefix(s.substr(i, e - i)))
      return {TokenKind::Literal, LiteralEnd(s, e)};
    return {TokenKind::Word, e};
  }
  if (const std::size_t n = PunctuatorLength(s, i)) return {TokenKind::Punct, i + n};
  // One character is always consumed, so the loop in LexC moves on whatever the input holds.
  return {TokenKind::Stray, i + 1};
}

// The end of a preprocessor line starting at its "#": through comments and continuations.
std::size_t DirectiveEnd(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') return i;
    if (c == '\\' && i + 1 < s.size()) {
      std::size_t j = i + 1;
      while (j < s.size() && IsBlank(s[j])) ++j;
      if (j < s.size() && s[j] == '\n') {
        i = j + 1;
        continue;
      }
      ++i;
      continue;
    }
    // A block comment may carry the directive over line ends, whereas a line comment finishes it,
    // having already taken in its own continuations.
    if (c == '/' && i + 1 < s.size() && (s[i + 1] == '*' || s[i + 1] == '/')) {
      const auto [kind, end] = ReadToken(s, i);
      if (kind == TokenKind::LineComment) return end;
      i = end;
      continue;
    }
    // Literals are stepped over so that a "//" inside quotes does not start a comment. A lone
    // apostrophe, as in `#error don't`, ends at the line end, where the directive ends too.
    if (c == '"' || c == '\'') {
      i = LiteralEnd(s, i);
      continue;
    }
    ++i;
  }
  return i;
}

}  // namespace

LexResult LexC(std::string_view s, unsigned tabWidth) {
  // columnOf divides by tabWidth, so zero must not get through.
  if (tabWidth == 0) tabWidth = 1;
  LexResult out;
  out.tokens.reserve(s.size() / 3 + 4);
  std::uint32_t line = 1;
  std::size_t lineStart = 0;
  bool lineHasToken = false;
  bool directiveAllowed = true;  // only blanks and comments so far on this line
  // Columns are counted on from the last token of the same line, so long lines stay linear.
  std::size_t counted = 0;
  std::uint32_t countedColumn = 0;
  // Positions must be asked for in rising order, since counting never goes back within a line. A
  // tab moves to the next stop: with width 4, column 5 becomes (5 / 4 + 1) * 4 = 8. Every other
  // byte counts as one column.
  auto columnOf = [&](std::size_t at) {
    if (counted < lineStart) counted = lineStart, countedColumn = 0;
    for (; counted < at; ++counted)
      countedColumn = s[counted] == '\t' ? (countedColumn / tabWidth + 1) * tabWidth : countedColumn + 1;
    return countedColumn;
  };
  auto advanceLines = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      if (s[k] == '\n') ++line, lineStart = k + 1;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    Token t;
    t.line = line;
    t.column = columnOf(i);
    t.firstOnLine = !lineHasToken;
    if (c == '\n') {
      t.kind = TokenKind::Newline;
      t.text = s.substr(i, 1);
      out.tokens.push_back(t);
      ++i;
      ++line, lineStart = i;
      lineHasToken = false;
      directiveAllowed = true;
      continue;
    }
    if (c == '\f') {
      t.kind = TokenKind::FormFeed;
      t.text = s.substr(i, 1);
      out.tokens.push_back(t);
      ++i;
      continue;
    }
    std::size_t end;
    if (c == '#' && directiveAllowed) {
      t.kind = TokenKind::Directive;
      end = DirectiveEnd(s, i);
    } else if (c == '\\') {
      std::size_t j = i + 1;
      while (j < s.size() && IsBlank(s[j])) ++j;
      t.kind = j < s.size() && s[j] == '\n' ? TokenKind::Splice : TokenKind::Stray;
      end = t.kind == TokenKind::Splice ? j + 1 : i + 1;
      // Glued means text touches the splice on both sides, as when a backslash and line end split
      // "ab" from "cd".
      t.glued = t.kind == TokenKind::Splice && i > 0 && !IsBlank(s[i - 1]) && s[i - 1] != '\n' && end < s.size() &&
                !IsBlank(s[end]) && s[end] != '\n';
    } else {
      auto [kind, e] = ReadToken(s, i);
      t.kind = kind;
      end = e;
      if (kind == TokenKind::Comment && s.compare(end - 2, 2, "*/") != 0) {
        out.unterminatedComment = true;
        out.unterminatedLine = line;
      }
    }
    t.text = s.substr(i, end - i);
    out.tokens.push_back(t);
    lineHasToken = true;
    if (t.kind != TokenKind::Comment) directiveAllowed = false;
    // Comments, directives and splices can hold line ends. This runs after the token is stored, so
    // its line stays the one it starts on.
    advanceLines(i, end);
    i = end;
  }
  return out;
}

std::size_t FirstTokenLength(std::string_view s) {
  if (s.empty() || IsBlank(s[0]) || s[0] == '\n') return 0;
  return ReadToken(s, 0).second;
}

// Expects a to be a single token. The two texts are read as one, and a first token of another
// length means they merged: "+" and "+" give "++", length 2 instead of 1, while "a" and "(" still
// give 1.
bool WouldJoin(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  if (a.back() == '.' && b.front() == '.') return true;  // ". . ." would become "..."
  std::string both;
  both.reserve(a.size() + b.size());
  both.append(a).append(b);
  return FirstTokenLength(both) != a.size();
}

bool IsCKeyword(std::string_view w) {
  // The size must match the list: spare elements would be empty views and make an empty word a
  // keyword.
  static constexpr std::array<std::string_view, 45> kKeywords = {
      "auto",     "break",    "case",     "char",      "const",   "continue", "default",  "do",
      "double",   "else",     "enum",     "extern",    "float",   "for",      "goto",     "if",
      "inline",   "int",      "long",     "register",  "restrict", "return",  "short",    "signed",
      "sizeof",   "static",   "struct",   "switch",    "typedef", "union",    "unsigned", "void",
      "volatile", "while",    "_Bool",    "_Complex",  "_Noreturn", "_Alignas", "_Alignof", "_Atomic",
      "_Static_assert", "_Thread_local", "__inline", "__inline__", "global"};
  return std::find(kKeywords.begin(), kKeywords.end(), w) != kKeywords.end();
}

bool IsDeclarationKeyword(std::string_view w) {
  // Each of these words is also in kKeywords, so a new one belongs in both lists to keep the two
  // answers consistent.
  static constexpr std::array<std::string_view, 29> kWords = {
      "auto",    "char",     "const",    "double",   "enum",      "extern",    "float",       "inline",
      "int",     "long",     "register", "restrict", "short",     "signed",    "static",      "struct",
      "typedef", "union",    "unsigned", "void",     "volatile",  "_Bool",     "_Complex",    "_Noreturn",
      "_Atomic", "_Thread_local", "__inline", "__inline__", "global"};
  return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

}  // namespace vexal::analysis::format
