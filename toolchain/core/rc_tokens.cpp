// Splitting a preprocessed resource script into tokens.
#include "toolchain/core/rc_tokens.h"

#include <cctype>
#include <cstdlib>

namespace vexal::toolchain {

namespace {

// Splits script text into names, numbers, strings and single punctuation characters in one forward
// pass. The main loop skips blanks and comments, follows line markers to keep the current file and
// line, and stamps both on each token it makes. The first error stops the loop, but an End token
// is still appended, so that a reader of the list has something to stop at.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The dot lets an unquoted file name such as app.ico come out as one name.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

}  // namespace

RcLex LexResourceScript(std::string_view s, const std::string& file) {
  RcLex r;
  std::string current = file;
  int line = 1;
  // A '#' starts a directive only when nothing but blanks precedes it on the line.
  bool lineStart = true;
  // Records the place reached so far. Callers must still leave the loop themselves, so that the
  // half-read token is not added.
  auto fail = [&](const std::string& why) {
    if (r.error.empty()) r.error = why, r.errorFile = current, r.errorLine = line;
  };
  std::size_t i = 0;
  while (i < s.size() && r.error.empty()) {
    char c = s[i];
    if (c == '\n') {
      ++line, ++i, lineStart = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    if (lineStart && c == '#') {
      // A line marker "# 12 "file"" (or "#line 12 "file""); any other directive line is skipped.
      std::size_t end = s.find('\n', i);
      std::string_view d = s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
      std::size_t k = 0;
      while (k < d.size() && d[k] == ' ') ++k;
      if (d.substr(k, 4) == "line") k += 4;
      while (k < d.size() && d[k] == ' ') ++k;
      if (k < d.size() && std::isdigit(static_cast<unsigned char>(d[k]))) {
        // atoi stops at the first character that is not a digit, so the file name after the number
        // does no harm.
        int n = std::atoi(std::string(d.substr(k)).c_str());
        std::size_t q = d.find('"', k);
        if (q != std::string_view::npos) {
          std::size_t q2 = d.find('"', q + 1);
          if (q2 != std::string_view::npos) current = std::string(d.substr(q + 1, q2 - q - 1));
        }
        line = n - 1;  // the line end below moves to n
      }
      // Stops on the line end rather than after it, so that the main loop counts it and sets
      // lineStart again.
      i = end == std::string_view::npos ? s.size() : end;
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t end = s.find("*/", i + 2);
      // Line ends inside the comment must be counted, or later tokens would carry too low a line.
      // An unclosed comment runs to the end of the text.
      for (std::size_t k = i; k < (end == std::string_view::npos ? s.size() : end); ++k)
        if (s[k] == '\n') ++line;
      i = end == std::string_view::npos ? s.size() : end + 2;
      continue;
    }
    RcToken t;
    t.file = current;
    t.line = line;
    bool wide = false;
    // The prefix counts only directly before a quote; otherwise the L begins an ordinary name. c
    // moves on to the quote so that the string branch below takes over.
    if ((c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"') {
      wide = true;
      c = s[++i];
    }
    if (c == '"') {
      t.kind = RcToken::String;
      t.wide = wide;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        char d = s[i];
        // A string can't run over a line end; leaving with `closed` still false makes this an
        // error.
        if (d == '\n') break;
        if (d == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {  // "" stands for one quote
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (d == '\\' && i + 1 < s.size()) {
          char e = s[i + 1];
          i += 2;
          switch (e) {
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            case 'r': t.text += '\r'; break;
            case 'a': t.text += '\b'; break;  // right-aligns the rest of a menu text
            case '\\': t.text += '\\'; break;
            case '"': t.text += '"'; break;
            case 'x': {
              // Takes up to four hex digits: \x41 gives 4 * 16 + 1 = 65, the letter A.
              int v = 0, n = 0;
              while (n < 4 && i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
                v = v * 16 + std::stoi(std::string(1, s[i]), nullptr, 16), ++i, ++n;
              t.text += static_cast<char>(v);
              break;
            }
            default:
              if (e >= '0' && e <= '7') {
                // The first digit is already in e, so up to two more follow: \101 goes 1, 8, 65,
                // the letter A.
                int v = e - '0', n = 1;
                while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + (s[i] - '0'), ++i, ++n;
                t.text += static_cast<char>(v);
              } else {
                // An unknown escape keeps its backslash, so "\d" stays two characters.
                t.text += '\\', t.text += e;
              }
          }
          continue;
        }
        t.text += d;
        ++i;
      }
      if (!closed) {
        fail("unterminated string");
        break;
      }
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      t.kind = RcToken::Number;
      std::size_t start = i;
      while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
      std::string text(s.substr(start, i - start));
      // Drops C suffixes, several if need be: 10UL becomes 10.
      while (!text.empty() && (text.back() == 'L' || text.back() == 'l' || text.back() == 'U' || text.back() == 'u'))
        text.pop_back();
      char* end = nullptr;
      // Base 0 follows the C prefixes: 0x10 is 16 and 010 is 8.
      t.value = std::strtoll(text.c_str(), &end, 0);
      // Anything left over after the digits, as in 12ab, makes the number bad.
      if (text.empty() || *end) {
        fail("bad number " + std::string(s.substr(start, i - start)));
        break;
      }
      t.text = text;
    } else if (IsNameStart(c)) {
      t.kind = RcToken::Name;
      std::size_t start = i;
      while (i < s.size() && IsNameChar(s[i])) ++i;
      t.text = std::string(s.substr(start, i - start));
    } else {
      // Any other character becomes a token of its own, and the parser decides whether it is valid
      // there.
      t.kind = RcToken::Punct;
      t.text = std::string(1, c);
      ++i;
    }
    r.tokens.push_back(std::move(t));
  }
  // Carries the last position, so that an error at the end of the script still has a file and
  // line.
  RcToken end;
  end.file = current;
  end.line = line;
  r.tokens.push_back(end);
  return r;
}

}  // namespace vexal::toolchain
