// Splitting file bytes into lines at LF only.
#include "utils/compare/text_lines.h"

namespace vexal::compare {

// Cuts bytes into views that keep their LF, and strips line ends for display; empty input gives no
// lines.
Lines SplitLines(std::string_view bytes) {
  Lines lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

// With dropCr a final CR goes even if no LF followed it.
std::string_view LineBody(std::string_view line, bool dropCr) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (dropCr && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace vexal::compare
