// The output pane's state and geometry: list shown or hidden, detached or docked, the list
// height ("OutputWndHeight"), where the strip's parts go, and the resize drag's limits.
// The Win32 window applies what this decides.
#pragma once
#include <vector>

namespace vexal::output {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// The pane's margins: m is the dialog-frame thickness, the strip is 7 m high.
struct PaneMetrics {
  int margin = 3;
  int stripHeight() const { return 7 * margin; }
  int buttonHeight() const { return stripHeight() - 2 * margin; }
};

struct StripLayout {
  Rect list;
  Rect toggle;
  std::vector<Rect> tabs;
  Rect status;     // the slot; its right end is 3 m from the right edge
  int runX = 0;    // where the run indicator starts
  int runY = 0, runHeight = 0;
};

// The strip for a pane W wide and P high; `tabTextWidths` are the labels' widths in the small
// UI font, `toggleWidth` the small icon's width.
[[nodiscard]] StripLayout LayOutStrip(const PaneMetrics& metrics, int paneWidth, int paneHeight, int toggleWidth,
                                      const std::vector<int>& tabTextWidths);

class PaneState {
 public:
  bool shown() const { return shown_; }
  bool detached() const { return detached_; }
  unsigned bits() const;
  int listHeight() const { return listHeight_; }

  // At creation: the stored height, lowered to three quarters of the frame's client height.
  void Start(int storedHeight, int clientHeight);
  // The toggle: returns the pane's new rectangle in frame client coordinates.
  [[nodiscard]] Rect Toggle(const PaneMetrics& metrics, int clientWidth, int clientHeight);
  // The pane's rectangle for the current state (for the frame's layout).
  [[nodiscard]] Rect PaneRect(const PaneMetrics& metrics, int clientWidth, int clientHeight) const;
  void SetListHeight(int height) { listHeight_ = height; }
  void MarkHidden() { shown_ = false; }
  void SetDetached(bool detached) { detached_ = detached; }

 private:
  bool shown_ = false;
  bool detached_ = false;
  int listHeight_ = 0;
};

// Whether the drag line may stand at `y` (frame client coordinates): strictly between a
// quarter of the client height from the top and two strip heights from the bottom.
[[nodiscard]] bool DragAllowed(const PaneMetrics& metrics, int clientHeight, int y);
// The floating window's rectangle relative to the frame's client area (x, y from its top-left).
[[nodiscard]] Rect FloatingRect(const PaneMetrics& metrics, int clientWidth, int clientHeight);

}  // namespace vexal::output
