// Vertical scrolling: the scroll bar's range and position (in 32 bits, with one step per ten
// lines past 32765 lines, so that the bar stays fine-grained enough to drag), and the scroll
// commands of the scroll bar and the keyboard acting on the current view.
#pragma once
#include <cstdint>

namespace vexal {

class Editor;

inline constexpr std::uint32_t kScrollBarStepLimit = 32765;

struct ScrollBarState {
  bool hidden = true;  // range 0 to 0
  std::int32_t minimum = 0, maximum = 0, position = 0;
  bool operator==(const ScrollBarState&) const = default;
};

// Lines per scroll-bar step.
std::uint32_t ScrollBarStep(std::uint32_t lineCount);
ScrollBarState ScrollBarFor(std::uint32_t lineCount, std::uint32_t dotLine, std::int32_t rows);
// The line a thumb position stands for (1-based, within the document).
std::uint32_t LineOfThumb(std::int64_t position, std::uint32_t lineCount);

enum ScrollCode : int {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
};

// Performs a scroll command on the current view; `argument` is the thumb position for codes 4
// and 5 and a repeat count for the page codes. Returns true when the view moved.
bool ScrollView(Editor& ed, int code, std::int64_t argument);

}  // namespace vexal
