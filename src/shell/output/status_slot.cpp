// The status slot's rules (see status_slot.h).
#include "shell/output/status_slot.h"

#include "shell/output/output_messages.h"

namespace vexal::output {

namespace {
// Decides what the status slot draws and when its timer runs, keeping the saved line status apart
// from short-lived texts. Update returns a drawing order or nothing, and the window applies it.
constexpr int kDroppedWhileTransient = 3;
}

std::optional<StatusDraw> StatusSlot::Update(StatusKind kind, std::string_view text, bool redrawSaved) {
  bool endsTransient = false;
  if (counter_ > 0) {
    ++counter_;
    // The counter starts at 1, so the next three updates raise it to 2, 3 and 4 and are dropped;
    // the fourth makes it 5 and is drawn.
    if (counter_ <= 1 + kDroppedWhileTransient) return std::nullopt;
    counter_ = 0;
    endsTransient = true;
  }
  StatusDraw draw;
  draw.stopTimer = endsTransient;
  switch (kind) {
    case StatusKind::Status:
      if (text != saved_) saved_ = std::string(text);
      draw.text = saved_;
      draw.colour = kColourStatus;
      break;
    case StatusKind::Plain:
      draw.text = (text.empty() && redrawSaved) ? saved_ : std::string(text);
      draw.colour = kColourStatus;
      break;
    case StatusKind::Transient:
      draw.text = std::string(text);
      draw.colour = kColourTransient;
      break;
    case StatusKind::Progress:
      draw.text = prefix_ ? *prefix_ + " : " + std::string(text) : std::string(text);
      draw.colour = kColourProgress;
      break;
  }
  // Progress texts start the same hold as transient ones, but an update that has just ended a hold
  // doesn't begin another.
  if ((kind == StatusKind::Transient || kind == StatusKind::Progress) && !endsTransient) {
    counter_ = 1;
    draw.startTimer = true;
  }
  return draw;
}

StatusDraw StatusSlot::TimerFired() {
  counter_ = 0;
  return Saved();
}

StatusDraw StatusSlot::DropPrefix() {
  prefix_.reset();
  return Saved();
}

}  // namespace vexal::output
