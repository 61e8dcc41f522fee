// Automatic indentation for C: the line's last significant character (trailing blanks and a
// comment that opens and closes on the line do not count) and its first lower-case word.
#include "editor/input/c_indent.h"

#include <array>
#include <cctype>
#include <string>

namespace vexal {

namespace {

constexpr std::array<std::string_view, 32> kCKeywords = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while"};

// The line without comments that open and close on it and without trailing blanks.
std::string Significant(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '*') {
      const std::size_t close = line.find("*/", i + 2);
      if (close == std::string_view::npos) {
        out.append(line.substr(i));
        break;
      }
      i = close + 1;
      continue;
    }
    if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    out += line[i];
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

std::string_view FirstWord(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return {};
  std::size_t j = i;
  while (j < text.size() && text[j] >= 'a' && text[j] <= 'z') ++j;
  if (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) return {};
  std::string_view word = text.substr(i, j - i);
  for (std::string_view k : kCKeywords)
    if (k == word) return word;
  return {};
}

bool ControlLine(const std::string& text) {
  if (text.empty()) return false;
  const std::string_view w = FirstWord(text);
  const char last = text.back();
  if (w == "else") return true;
  return (w == "if" || w == "for" || w == "while" || w == "do") && (last == ')' || last == '&' || last == '|');
}

}  // namespace

bool IsCKeyword(std::string_view word) {
  for (std::string_view k : kCKeywords)
    if (k == word) return true;
  return false;
}

std::uint32_t IndentWidth(std::string_view line, std::uint32_t tabWidth) {
  const std::uint32_t tab = tabWidth ? tabWidth : 1;
  std::uint32_t column = 0;
  for (char c : line) {
    if (c == ' ') ++column;
    else if (c == '\t') column = (column / tab + 1) * tab;
    else break;
  }
  return column;
}

std::uint32_t IndentLength(std::string_view line) {
  std::uint32_t n = 0;
  while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return n;
}

int CIndentStep(std::string_view completed, std::string_view before) {
  const std::string c = Significant(completed);
  if (!c.empty() && c.back() != ';') {
    const std::string_view w = FirstWord(c);
    if (c.back() == '{' || (w == "case" && c.back() == ':') || ControlLine(c)) return 1;
  }
  const std::string b = Significant(before);
  // The control line governs only a single statement: not when it opened a block itself.
  if (ControlLine(b) && b.back() != '{' && b.back() != ';') return -1;
  return 0;
}

}  // namespace vexal
