// Shared C lexical rules.
#include "editor/language/c_lexical.h"

#include <cctype>
#include <cstring>

namespace vexal::analysis {

// Scans C text for comments, constants, directives and whole words, one line at a time. The
// character tables are built once and read through Classes. The scanners take an offset into a
// line and return the offset past what they recognised; npos or the line's length means it did not
// end there, and flags tell the caller whether a string or comment goes on. SkipPreprocessor joins
// them across continuation lines. In the table, strchr also matches its terminating zero, so
// head[0] has to be cleared after the loop.
CharClasses::CharClasses() {
  for (int c = 0; c < 256; ++c) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    ident[c] = alnum || c == '_';
    head[c] = ident[c] || std::strchr(" \t;,*[]()", c) != nullptr;
  }
  head[0] = false;
}

const CharClasses& Classes() {
  // Built on the first call, so other static initialisers can use the tables too.
  static const CharClasses classes;
  return classes;
}

std::size_t SkipBlanks(std::string_view line, std::size_t from) {
  while (from < line.size() && IsBlank(line[from])) ++from;
  return from;
}

std::size_t SkipStringBody(std::string_view line, std::size_t i, bool& closed, bool& continues) {
  closed = continues = false;
  const std::size_t n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == '"') {
      closed = true;
      return i + 1;
    }
    if (c == '\\') {
      if (i + 1 >= n) {
        continues = true;
        return n;
      }
      // The escaped character is skipped with its backslash, so an escaped quote does not close
      // the string: a\"b" returns 5, past the final quote. If the line ends without a quote or a
      // final backslash, both flags stay false.
      i += 2;
      continue;
    }
    ++i;
  }
  return n;
}

std::size_t SkipCharConstant(std::string_view line, std::size_t q, bool lenient) {
  const std::size_t n = line.size();
  std::size_t i = q + 1;
  if (i >= n) return std::string_view::npos;
  if (line[i] == '\\') {
    ++i;
    if (i >= n) return std::string_view::npos;
    char e = line[i];
    if (e >= '0' && e <= '7') {
      // Takes at most three octal digits: for '\101' at offset 0 the digits end at 5, where the
      // closing quote is, and the result is 6.
      std::size_t k = 0;
      while (i < n && k < 3 && line[i] >= '0' && line[i] <= '7') ++i, ++k;
    } else if (e == 'x' || e == 'X') {
      ++i;
      std::size_t k = 0;
      while (i < n && k < 3 && std::isxdigit(static_cast<unsigned char>(line[i]))) ++i, ++k;
      // At least one hex digit must follow the x.
      if (k == 0) return std::string_view::npos;
    } else {
      ++i;  // any escaped character, the quote and the backslash included
    }
  } else {
    // An empty constant is rejected even when lenient.
    if (line[i] == '\'') return std::string_view::npos;  // ''
    ++i;
  }
  if (i < n && line[i] == '\'') return i + 1;
  if (!lenient) return std::string_view::npos;
  for (std::size_t k = 0; k < 3 && i < n; ++k, ++i) {
    if (line[i] == '\\') return std::string_view::npos;
    if (line[i] == '\'') return i + 1;
  }
  return std::string_view::npos;
}

std::size_t FindCommentEnd(std::string_view line, std::size_t from) {
  const char* base = line.data();
  const std::size_t n = line.size();
  while (from + 1 < n) {
    // The search stops one short of the end, so a star found here has a character after it to
    // test. The loop condition also keeps this unsigned length from wrapping.
    const void* star = std::memchr(base + from, '*', n - from - 1);
    if (!star) return std::string_view::npos;
    std::size_t s = static_cast<const char*>(star) - base;
    if (base[s + 1] == '/') return s + 2;
    from = s + 1;
  }
  return std::string_view::npos;
}

std::size_t PassComment(std::string_view line, std::size_t from, bool& inComment) {
  std::size_t e = FindCommentEnd(line, from);
  if (e == std::string_view::npos) return line.size();
  inComment = false;
  return e;
}

bool IsPreprocessorLine(std::string_view line, std::size_t* hash) {
  std::size_t i = SkipBlanks(line, 0);
  if (i < line.size() && line[i] == '#') {
    if (hash) *hash = i;
    return true;
  }
  return false;
}

Directive ClassifyDirective(std::string_view line, std::size_t hash, std::size_t* after) {
  std::size_t i = SkipBlanks(line, hash + 1);
  // The whole run of letters is compared, so "ifdef" is not taken for "if" by its prefix. A lone
  // "#" gives an empty word and Other.
  std::size_t j = i;
  while (j < line.size() && std::isalpha(static_cast<unsigned char>(line[j]))) ++j;
  std::string_view w = line.substr(i, j - i);
  if (after) *after = j;
  if (w == "if" || w == "ifdef" || w == "ifndef") return Directive::If;
  if (w == "elif" || w == "elifdef" || w == "elifndef") return Directive::Elif;
  if (w == "else") return Directive::Else;
  if (w == "endif") return Directive::Endif;
  if (w == "include") return Directive::Include;
  return Directive::Other;
}

std::int32_t SkipPreprocessor(const LineSource& src, std::int32_t index, bool& commentOpen) {
  commentOpen = false;
  const std::int32_t count = src.LineCount();
  bool inString = false;
  while (index < count) {
    std::string_view line = src.Line(index);
    std::size_t i = 0;
    const std::size_t n = line.size();
    bool lineComment = false;
    while (i < n) {
      if (commentOpen) {
        i = PassComment(line, i, commentOpen);
        continue;
      }
      if (inString) {
        bool closed, cont;
        i = SkipStringBody(line, i, closed, cont);
        inString = false;
        continue;
      }
      char c = line[i];
      if (c == '"') {
        inString = true;
        ++i;
      } else if (c == '/' && i + 1 < n && line[i + 1] == '*') {
        commentOpen = true;
        i += 2;
      } else if (c == '/' && i + 1 < n && line[i + 1] == '/') {
        lineComment = true;
        break;
      } else {
        ++i;
      }
    }
    // An unclosed quote ends with its line; otherwise the next continuation line would be read as
    // string text.
    inString = false;
    (void)lineComment;  // a "//" comment ending in a backslash continues the line as well
    // Only the very last character counts; a backslash followed by a blank does not continue the
    // line.
    bool continued = n > 0 && line[n - 1] == '\\';
    ++index;
    // Returns even without a backslash, since an open comment carries on regardless. The index may
    // equal the line count when the text ends inside the comment.
    if (commentOpen) return index;  // the comment carries on in the next line
    if (!continued) break;
  }
  return index;
}

bool WordAt(std::string_view line, std::size_t pos, std::string_view word) {
  // pos must not exceed the line's length, or substr throws. A word running past the end simply
  // compares unequal.
  if (line.substr(pos, word.size()) != word) return false;
  // Both neighbours are checked: "int" matches at 0 in "int x", but not in "int3", nor at 2 in
  // "print".
  if (pos > 0 && IsIdentChar(line[pos - 1])) return false;
  std::size_t end = pos + word.size();
  return end >= line.size() || !IsIdentChar(line[end]);
}

}  // namespace vexal::analysis
