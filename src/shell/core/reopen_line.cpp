#include "shell/core/reopen_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vexal {

std::optional<ReopenLine> ParseReopenLine(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::nullopt;
  ReopenLine r;
  size_t blank = text.find_first_of(" \t", start);
  if (text[start] == '"') {
    size_t close = text.find('"', start + 1);
    if (close == std::string::npos) return std::nullopt;
    r.path = text.substr(start + 1, close - start - 1);
    blank = close + 1;
  } else {
    r.path = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
  }
  if (r.path.empty()) return std::nullopt;
  long values[5] = {1, 0, 0, 0, 0};
  int got = 0;
  const char* p = blank == std::string::npos ? "" : text.c_str() + blank;
  for (; got < 5; ++got) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE) break;
    values[got] = v;
    p = end;
  }
  r.line = values[0] < 1 ? 1 : values[0];
  r.hasGeometry = got == 5;
  if (r.hasGeometry) {
    r.minimised = values[1] < 0;
    r.maximised = values[3] < 0;
    r.left = values[1] < 0 ? -values[1] : values[1];
    r.top = values[2];
    r.right = values[3] < 0 ? -values[3] : values[3];
    r.bottom = values[4];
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
