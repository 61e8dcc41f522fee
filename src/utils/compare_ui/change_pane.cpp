// The panes of the "Diff" dialog; see change_pane.h.
#include "utils/compare_ui/change_pane.h"

#include <cstdio>

namespace vexal::compare {

// Formats one side of a change as numbered lines for a pane, and the counter text that goes with
// it.
std::string ChangePane(const Lines& lines, const DiffChange& change, Side side, bool& truncated) {
  truncated = false;
  const int first = side == Side::Left ? change.first1 : change.first2;
  const int count = side == Side::Left ? change.deleted : change.inserted;
  if (count <= 0) return {};
  const int total = static_cast<int>(lines.size());
  int shown = count;
  if (shown > kPaneLines) {
    shown = kPaneLines;
    truncated = true;
  }
  const int from = first > 0 ? first - 1 : first;
  int to = first + shown;  // exclusive; the line after only when the change is shown whole
  if (!truncated && to < total) ++to;
  // The width is chosen once from the first printed line, so numbers align within a pane. A pane
  // starting at 9500 has at most 202 lines and ends at 9701, which still fits four digits.
  const bool wide = from + 1 >= 9501;
  std::string out;
  for (int i = from; i < to && i < total; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, wide ? "[%6d]  " : "[%4d]  ", i + 1);
    out += number;
    out.append(LineBody(lines[static_cast<size_t>(i)], true));
    out += "\r\n";
  }
  return out;
}

// The last change, index 4 of 5, gives "Diff. 5 de 5".
std::string ChangeCounter(size_t index, size_t total) {
  return "Diff. " + std::to_string(index + 1) + " de " + std::to_string(total);
}

}  // namespace vexal::compare
