// The document window's mouse as decisions on the view: a click puts the dot under the pointer
// by the painter's rule (column c starts at textLeft + (c - horizontal offset) * charWidth;
// a click goes to the nearer column edge), starting a drag with the left button; Shift+click
// extends the selection from the old dot; a click within a side strip scrolls ten columns
// while text is hidden on that side; a drag moves the dot and, outside the
// window, scrolls one line per step for as long as the pointer stays out (the window runs a
// timer then and repeats the last move). The window system only translates messages and
// carries out the reply (capture, timer, repaint).
#pragma once
#include <cstdint>

namespace vexal {

class Editor;
class EditView;
class EditorInput;
class InputRecorder;

// The window as the mouse sees it, in pixels.
struct MouseGeometry {
  int charWidth = 8;
  int lineHeight = 16;
  int clientWidth = 0;
  int clientHeight = 0;
  int textColumns = 2;  // whole columns that fit in the window
  int textLeft = 0;     // where the painter starts a row: the margin while it is shown
};

// Clicks this close to a side of the text scroll it sideways by kMouseEdgeScroll columns when
// there is text hidden on that side; otherwise they are clicks like any other.
inline constexpr int kMouseLeftStrip = 14, kMouseRightStrip = 15, kMouseEdgeScroll = 10;

// What the window should do after a mouse event.
struct MouseReply {
  bool handled = false;         // false: the window passes the message on
  bool refresh = false;         // update the view (reframing, caret, scroll bar, line status)
  bool capture = false;         // take the mouse capture
  bool releaseCapture = false;
  bool startTimer = false;      // keep scrolling while the pointer stays outside
  bool stopTimer = false;       // and repaint the window whole
};

enum class MouseButton { Left, Right };

class MouseSelection {
 public:
  MouseSelection(Editor& editor, EditorInput& input, InputRecorder& recorder)
      : editor_(editor), input_(input), recorder_(recorder) {}

  // A button went down at (x, y) in the current view. `swallowClick` is a left click that only
  // activated the window: it is taken and cleared.
  [[nodiscard]] MouseReply Press(MouseButton button, bool shift, int x, int y, const MouseGeometry& g,
                                 bool& swallowClick);
  [[nodiscard]] MouseReply Move(int x, int y, const MouseGeometry& g);
  [[nodiscard]] MouseReply Release();
  [[nodiscard]] MouseReply DoubleClick(bool pendingActivation);
  [[nodiscard]] MouseReply FocusLost();

  [[nodiscard]] bool dragging() const { return dragging_; }
  [[nodiscard]] bool autoScrolling() const { return timer_; }

 private:
  // Puts the dot on the text under a client point (rows and columns clipped to the text).
  void DotToPoint(EditView& view, int x, int y, const MouseGeometry& g);
  // Scrolls sideways when the click is in a strip with text hidden beyond it.
  [[nodiscard]] bool EdgeScroll(EditView& view, int x, const MouseGeometry& g);
  [[nodiscard]] MouseReply ScrollOutside(EditView& view, int x, int y, const MouseGeometry& g);
  void EndDrag(MouseReply& reply);

  Editor& editor_;
  EditorInput& input_;
  InputRecorder& recorder_;
  bool dragging_ = false;
  bool captured_ = false;
  bool timer_ = false;
  int lastX_ = -1000, lastY_ = -1000;
};

}  // namespace vexal
