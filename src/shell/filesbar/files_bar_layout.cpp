// The open-files bar's layout (see files_bar_layout.h).
#include "shell/filesbar/files_bar_layout.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace vexal::filesbar {

namespace {
constexpr int kLeftStart = 2;
constexpr int kLeftStartWithBand = 15;
constexpr int kSingleRowShift = 8;
constexpr int kOuterSlack = 4;
constexpr int kOuterSlackSingleRow = 12;
}  // namespace

// Measures the largest name, derives the grid from it, then places the buttons and adds up the
// outer size. Since all cells have the same size, one long name widens every column.
BarLayout LayOutBar(const std::vector<NameSize>& names, int clientWidth, const FrameMetrics& frame) {
  BarLayout layout;
  const int n = static_cast<int>(names.size());
  layout.order.resize(names.size());
  std::iota(layout.order.begin(), layout.order.end(), 0);
  // Sorts indices rather than the names, so a button's `entry` points into `names` as the caller
  // passed it. Equal names keep the caller's order.
  std::stable_sort(layout.order.begin(), layout.order.end(),
                   [&](int a, int b) { return names[a].name < names[b].name; });
  int widest = 0, tallest = 0;
  for (const NameSize& s : names) {
    widest = std::max(widest, s.width);
    tallest = std::max(tallest, s.height);
  }
  layout.buttonWidth = widest + 2;
  layout.buttonHeight = tallest + 2;
  // At least one column is kept, because the row count and the remainder below divide by it. With
  // no names there are no rows, and the outer size comes down to slack, band and frame.
  layout.columns = std::max(1, (clientWidth + 4) / layout.buttonWidth);
  if (n > 0) layout.columns = std::min(layout.columns, n);
  layout.rows = n == 0 ? 0 : (n + layout.columns - 1) / layout.columns;
  // The band runs along the shorter side: across the top of a grid taller than it is wide,
  // otherwise down the left.
  layout.bandAtTop = layout.rows * layout.buttonHeight > layout.columns * layout.buttonWidth;
  int x0 = layout.bandAtTop ? kLeftStart : kLeftStartWithBand;
  const int y0 = layout.bandAtTop ? kBand : 0;
  if (layout.rows == 1) x0 += kSingleRowShift;
  // The top row takes the remainder when the entries do not fill every row.
  const int remainder = n % layout.columns;
  int next = 0;
  for (int row = 0; row < layout.rows; ++row) {
    // Seven names in three columns make three rows with a remainder of 1, so the rows hold 1, 3
    // and 3 buttons.
    const int inRow = (row == 0 && remainder != 0) ? remainder : layout.columns;
    for (int col = 0; col < inRow && next < n; ++col, ++next) {
      // Buttons step by one pixel less than their size, so neighbours overlap by a pixel. The
      // outer size below subtracts one per column and per row for the same reason.
      layout.buttons.push_back({layout.order[next], x0 + col * (layout.buttonWidth - 1),
                                y0 + row * (layout.buttonHeight - 1)});
    }
  }
  layout.outerWidth = layout.columns * layout.buttonWidth - layout.columns +
                      (layout.rows == 1 ? kOuterSlackSingleRow : kOuterSlack) + (layout.bandAtTop ? 0 : kBand) +
                      2 * frame.cxFrame;
  layout.outerHeight = layout.rows * layout.buttonHeight - layout.rows + (layout.bandAtTop ? kBand : 0) +
                       2 * frame.cyFrame + frame.cyCaption;
  return layout;
}

// The colon counts as a separator too, so "C:a.c" gives "a.c".
std::string BarName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace vexal::filesbar
