// The single status slot at the right end of the output strip: the line status, plain texts,
// transient messages (red) and progress messages (navy, after the prefix). While a transient
// message shows, the next three updates of any kind are dropped and the fourth is drawn.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexal::output {

enum class StatusKind {
  Status,     // the editor's line status: kept as the saved text
  Plain,      // a plain text in black
  Transient,  // red, for three seconds
  Progress,   // navy, written "%s : %s" after the prefix
};

struct StatusDraw {
  std::string text;
  std::uint32_t colour = 0;
  bool startTimer = false;  // start the 3 second timer of the transient message
  bool stopTimer = false;   // the transient state ended early: stop that timer
};

class StatusSlot {
 public:
  // What to draw for an update, or nothing when it is dropped. `redrawSaved` is the plain
  // text's request to draw the saved status text instead (an empty text with wParam 8037).
  [[nodiscard]] std::optional<StatusDraw> Update(StatusKind kind, std::string_view text, bool redrawSaved = false);
  // The transient timer fired: the texts to draw in turn (an empty one, then the saved text).
  [[nodiscard]] StatusDraw TimerFired();
  void SetPrefix(std::string_view prefix) { prefix_ = std::string(prefix); }
  // Drops the prefix; the slot is cleared and the saved status text drawn again.
  [[nodiscard]] StatusDraw DropPrefix();
  [[nodiscard]] StatusDraw Saved() const { return {saved_, 0x000000, false, false}; }

  const std::string& saved() const { return saved_; }
  const std::optional<std::string>& prefix() const { return prefix_; }
  bool transientShowing() const { return counter_ > 0; }

 private:
  std::string saved_;
  std::optional<std::string> prefix_;
  int counter_ = 0;
};

}  // namespace vexal::output
