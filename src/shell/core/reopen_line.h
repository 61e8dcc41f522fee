// One remembered window of the last run ("OpenFile%d"): the path, then the dot line and the window rectangle in screen coordinates. A negative right edge
// marks a maximised window, a negative left edge a minimised one.
#pragma once
#include <optional>
#include <string>

namespace vexal {

struct ReopenLine {
  std::string path;
  long line = 1;
  long left = 0, top = 0, right = 0, bottom = 0;  // signs dropped
  bool maximised = false;
  bool minimised = false;
  bool hasGeometry = false;  // the five numbers were all there
};

// Empty result for a line without a path.
std::optional<ReopenLine> ParseReopenLine(const std::string& text);
std::string FormatReopenLine(const ReopenLine& line);

}  // namespace vexal
