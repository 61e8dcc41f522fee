// What a page answers when the sheet is accepted: taken, or the reason it is refused and the
// control that gets the focus back. A refused page keeps the sheet open and writes nothing.
#pragma once
#include <string>

namespace vexal::project::config {

struct [[nodiscard]] PageVerdict {
  std::string message;  // for the error box; empty when the page was taken
  int focus = 0;        // control id to focus when refused (0: none)
  bool accepted() const { return message.empty(); }
  static PageVerdict Refuse(std::string why, int control) { return {std::move(why), control}; }
};

}  // namespace vexal::project::config
