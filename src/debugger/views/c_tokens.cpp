/*
 * Splits C source into tokens in one pass from left to right. At each position it skips a blank or
 * comment, or finds the end of one token, copies that slice as its text and goes on behind it.
 * Malformed input never fails: unclosed comments and literals run to the end of the text. The list
 * closes with a kEnd token, so callers can look one token past any real one.
 */
#include "debugger/views/c_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vexal::debugger {

namespace {

// "_asm" and "__except" are read as identifiers on purpose.
constexpr std::array<std::string_view, 35> kKeywords{
    "auto",     "break",    "case",   "char",   "const",    "continue", "default", "do",
    "double",   "else",     "enum",   "extern", "float",    "for",      "goto",    "if",
    "int",      "long",     "register", "return", "short",  "signed",   "sizeof",  "static",
    "struct",   "switch",   "typedef", "union", "unsigned", "void",     "volatile", "while",
    "_stdcall", "__try",    "__declspec"};

// A pair missing here comes out as two tokens: "+=" gives "+" and "=".
constexpr std::array<std::string_view, 11> kTwoChar{"!=", "&&", "++", "--", "->", "<=",
                                                    "<<", "==", ">=", ">>", "||"};

bool Ident(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

bool IsCKeyword(std::string_view word) {
  return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

std::vector<CToken> CTokens(std::string_view s) {
  std::vector<CToken> out;
  std::size_t i = 0;
  // Returns the index behind the literal whose opening quote is at i. A backslash takes the next
  // character with it, so an escaped quote does not close the literal. The clamp covers an
  // unclosed one, where j + 1 would pass the end.
  auto literal = [&](char quote) {
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != quote) j += (s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
    return std::min(j + 1, s.size());
  };
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (s.substr(i, 2) == "/*") {
      std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 2;
      continue;
    }
    if (s.substr(i, 2) == "//") {
      std::size_t end = s.find('\n', i);
      i = end == std::string_view::npos ? s.size() : end + 1;
      continue;
    }
    CToken t;
    std::size_t j = i + 1;
    if (c == 'L' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\'')) {
      // The L of a wide literal is dropped from the token's text. i must move before literal()
      // runs, since that captures i by reference and expects the quote there.
      ++i;
      c = s[i];
    }
    if (c == '"' || c == '\'') {
      j = literal(c);
      t.kind = c == '"' ? CTok::kString : CTok::kChar;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      while (j < s.size() && Ident(s[j])) ++j;
      t.kind = IsCKeyword(s.substr(i, j - i)) ? CTok::kKeyword : CTok::kIdent;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      // In a hexadecimal constant "e" is a digit and never starts an exponent: "0x1e+5" is three
      // tokens, while "1e+5" is one real.
      bool hex = c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X');
      bool real = false;
      j = hex ? i + 2 : i;
      while (j < s.size()) {
        char d = s[j];
        if (hex ? std::isxdigit(static_cast<unsigned char>(d)) != 0 : std::isdigit(static_cast<unsigned char>(d)) != 0) {
          ++j;
        } else if (!hex && (d == '.' || d == 'e' || d == 'E')) {
          real = true;
          ++j;
          if ((d == 'e' || d == 'E') && j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        } else {
          break;
        }
      }
      // Kept from before the suffix letters, so "10UL" has the value 10 but keeps its full text.
      std::size_t digitsEnd = j;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;  // suffixes
      t.kind = real ? CTok::kReal : CTok::kNumber;
      if (!real) {
        std::string_view digits = s.substr(hex ? i + 2 : i, digitsEnd - (hex ? i + 2 : i));
        // A leading 0 means octal, so "017" gives 15; a lone "0" is read as decimal with the same
        // value.
        int base = hex ? 16 : (digits.size() > 1 && digits[0] == '0' ? 8 : 10);
        for (char d : digits) {
          int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10;
          // A digit outside the base ends the value, not the token. Values beyond 64 bits wrap
          // around.
          if (v >= base) break;
          t.number = t.number * static_cast<unsigned>(base) + static_cast<unsigned>(v);
        }
      }
    } else if (s.substr(i, 3) == "...") {
      j = i + 3;
      t.kind = CTok::kPunct;
    } else {
      t.kind = CTok::kPunct;
      if (std::find(kTwoChar.begin(), kTwoChar.end(), s.substr(i, 2)) != kTwoChar.end()) j = i + 2;
    }
    t.text = std::string(s.substr(i, j - i));
    out.push_back(std::move(t));
    i = j;
  }
  out.push_back(CToken{});
  return out;
}

}  // namespace vexal::debugger
