// The open-files bar's layout: one button per open document, sorted by name, in a grid that
// reads alphabetically from the top row (which takes the remainder) left to right and down,
// with a free band at the top or the left to drag the bar by.
#pragma once
#include <string>
#include <vector>

namespace vexal::filesbar {

struct NameSize {
  std::string name;  // the document's file name, lower-cased
  int width = 0, height = 0;  // as drawn in the bar's font
};

struct FrameMetrics {
  int cxFrame = 4, cyFrame = 4, cyCaption = 0;  // cyCaption 0: the bar has no caption
};

struct ButtonPlace {
  int entry = 0;  // index into the sorted names
  int x = 0, y = 0;
};

struct BarLayout {
  std::vector<int> order;  // entry indices in name order
  int columns = 1, rows = 0;
  int buttonWidth = 0, buttonHeight = 0;
  bool bandAtTop = false;
  std::vector<ButtonPlace> buttons;  // in name order
  int outerWidth = 0, outerHeight = 0;
};

inline constexpr int kBand = 13;
inline constexpr int kCloseButtonSize = 12;

// `clientWidth` is the width the grid may use (the bar's client width, or on creation the
// remembered rectangle's width; 0 gives one column).
[[nodiscard]] BarLayout LayOutBar(const std::vector<NameSize>& names, int clientWidth, const FrameMetrics& frame);

// The file name without its folder, lower-cased, as the bar shows it.
[[nodiscard]] std::string BarName(const std::string& path);

}  // namespace vexal::filesbar
