/*
 * Converts a remembered window between its text line and a ReopenLine. The parser peels up to five
 * numbers off the end and takes what is left as the path, while the formatter writes the path and
 * the same five numbers. The minimised and maximised flags travel as the signs of the left and
 * right edges, so both functions must agree on that order.
 */
#include "shell/core/reopen_line.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace vexal {

// The numbers are read from the end of the line, so a path holding blanks reads back whole.
std::optional<ReopenLine> ParseReopenLine(const std::string& text) {
  std::string rest = text;
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  std::vector<long> numbers;  // from the last backwards
  while (numbers.size() < 5) {
    size_t blank = rest.find_last_of(" \t");
    if (blank == std::string::npos) break;
    std::string word = rest.substr(blank + 1);
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != 0 || errno == ERANGE) break;
    numbers.push_back(v);
    rest.erase(blank);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  }
  size_t start = rest.find_first_not_of(" \t");
  if (start == std::string::npos) return std::nullopt;
  rest = rest.substr(start);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  if (rest.empty()) return std::nullopt;
  ReopenLine r;
  r.path = rest;
  std::reverse(numbers.begin(), numbers.end());
  if (!numbers.empty()) r.line = numbers[0] < 1 ? 1 : numbers[0];
  // With fewer than five numbers only the first is used, as the line, and the rectangle stays
  // zero. For "a.c 12 5 10 -640 480" the line is 12, the right edge 640 and the window maximised.
  r.hasGeometry = numbers.size() == 5;
  if (r.hasGeometry) {
    r.minimised = numbers[1] < 0;
    r.maximised = numbers[3] < 0;
    r.left = numbers[1] < 0 ? -numbers[1] : numbers[1];
    r.top = numbers[2];
    r.right = numbers[3] < 0 ? -numbers[3] : numbers[3];
    r.bottom = numbers[4];
  }
  return r;
}

std::string FormatReopenLine(const ReopenLine& l) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " %ld %ld %ld %ld %ld", l.line, l.minimised ? -l.left : l.left, l.top,
                l.maximised ? -l.right : l.right, l.bottom);
  return l.path + buf;
}

}  // namespace vexal
