// Texts for window comparisons; see comparison_text.h.
#include "utils/compare_ui/comparison_text.h"

namespace vexal::compare {

// Brings disk text and window lines to one form: "a\r\nb" and the lines "a", "b" both give
// "a\nb\n".
std::string WithLfEnds(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Drops a CR only directly before an LF; a lone CR stays.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string JoinLines(const std::vector<std::string_view>& lines) {
  std::string out;
  for (auto l : lines) {
    out.append(l);
    out += '\n';
  }
  return out;
}

}  // namespace vexal::compare
