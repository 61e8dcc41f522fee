// The output pane's state and geometry (see output_pane.h).
#include "shell/output/output_pane.h"

#include "shell/output/output_messages.h"

namespace vexal::output {

// Works out the pane's geometry and list state from plain numbers, so no window is touched here.
// Start sets the list height once, Toggle flips shown and hidden, and PaneRect turns the current
// state into a rectangle along the frame's bottom edge. LayOutStrip then divides that rectangle:
// with margin 3 the strip is 21 high and its buttons are 14 high, placed 17 above the bottom.
StripLayout LayOutStrip(const PaneMetrics& metrics, int paneWidth, int paneHeight, int toggleWidth,
                        const std::vector<int>& tabTextWidths) {
  const int m = metrics.margin;
  const int strip = metrics.stripHeight();
  StripLayout layout;
  layout.list = {2 * m, m, paneWidth - 4 * m, paneHeight - strip - m};
  if (layout.list.height < 0) layout.list.height = 0;
  const int buttonY = paneHeight - strip + m + m / 2;
  const int buttonHeight = metrics.buttonHeight() - 1;
  layout.toggle = {m, buttonY, toggleWidth, buttonHeight};
  int x = layout.toggle.x + layout.toggle.width;
  for (int textWidth : tabTextWidths) {
    layout.tabs.push_back({x, buttonY, textWidth + 2 * m, buttonHeight});
    x += textWidth + 2 * m;
  }
  layout.runX = x + 2 * m;
  layout.runY = paneHeight - strip;
  layout.runHeight = strip;
  const int statusTop = paneHeight - strip + m;
  layout.status = {layout.runX, statusTop, paneWidth - 3 * m - layout.runX, paneHeight - m - statusTop};
  if (layout.status.width < 0) layout.status.width = 0;
  return layout;
}

unsigned PaneState::bits() const { return (shown_ ? kStateShown : 0) | (detached_ ? kStateDetached : 0); }

void PaneState::Start(int storedHeight, int clientHeight) {
  listHeight_ = storedHeight < 0 ? 0 : storedHeight;
  // The division comes first, so a client height of 1003 gives 3 * 250 = 750. A client height of 0
  // skips the limit and keeps the stored value.
  const int most = 3 * (clientHeight / 4);
  if (clientHeight > 0 && listHeight_ > most) listHeight_ = most;
  shown_ = false;
}

Rect PaneState::Toggle(const PaneMetrics& metrics, int clientWidth, int clientHeight) {
  if (!shown_) {
    // A height of 0 would open an invisible list, so the first showing takes a quarter of the
    // client height.
    if (listHeight_ == 0) listHeight_ = clientHeight / 4;
    shown_ = true;
  } else {
    shown_ = false;
  }
  return PaneRect(metrics, clientWidth, clientHeight);
}

Rect PaneState::PaneRect(const PaneMetrics& metrics, int clientWidth, int clientHeight) const {
  int height = shown_ && !detached_ ? listHeight_ : metrics.stripHeight();
  if (height > clientHeight) height = clientHeight;
  // This minimum is applied last and wins in a tiny frame, where the pane's y then becomes
  // negative.
  if (height < metrics.stripHeight()) height = metrics.stripHeight();
  return {0, clientHeight - height, clientWidth, height};
}

bool DragAllowed(const PaneMetrics& metrics, int clientHeight, int y) {
  // With margin 3 and a client height of 800, y may run from 201 to 757.
  return y > clientHeight - 3 * (clientHeight / 4) && y < clientHeight - 2 * metrics.stripHeight();
}

Rect FloatingRect(const PaneMetrics& metrics, int clientWidth, int clientHeight) {
  const int quarter = clientHeight / 4;
  return {0, clientHeight - quarter, clientWidth, quarter - metrics.stripHeight()};
}

}  // namespace vexal::output
