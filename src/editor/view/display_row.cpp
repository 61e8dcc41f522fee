// Tab expansion for rows; see display_row.h.
#include "editor/view/display_row.h"

#include <algorithm>

namespace vexal {

namespace {
// Expands tabs in two ways: one writes a line's display text, the other counts the columns before
// a byte offset without building that text. Both use the tab stop computed here, the next multiple
// of the width after the column (with width 8, column 3 goes to 8 and column 8 to 16), and both
// take a width of 0 as 1, which keeps the division valid.
std::uint32_t NextTabStop(std::uint32_t column, std::uint32_t tab) { return (column / tab + 1) * tab; }
}  // namespace

std::uint32_t BuildRowText(std::string_view line, std::uint32_t tabWidth, std::string& out) {
  const std::uint32_t tab = tabWidth ? tabWidth : 1;
  out.clear();
  for (char c : line) {
    if (out.size() >= kRowColumns) break;
    if (c == '\t') {
      const std::uint32_t stop = std::min(NextTabStop(static_cast<std::uint32_t>(out.size()), tab), kRowColumns);
      out.append(stop - out.size(), ' ');
    } else {
      out.push_back(c);
    }
  }
  return static_cast<std::uint32_t>(out.size());
}

std::uint32_t ColumnOfOffset(std::string_view line, std::uint32_t offset, std::uint32_t tabWidth, std::uint32_t limit) {
  const std::uint32_t tab = tabWidth ? tabWidth : 1;
  const std::size_t end = std::min<std::size_t>(offset, line.size());
  std::uint32_t column = 0;
  for (std::size_t i = 0; i < end && column < limit; ++i) column = line[i] == '\t' ? NextTabStop(column, tab) : column + 1;
  // Each byte of offset past the end of the line counts as one column, so a position beyond the
  // text still has a column.
  if (offset > line.size() && column < limit) column += std::min<std::uint32_t>(offset - line.size(), limit - column);
  return std::min(column, limit);
}

}  // namespace vexal
