// Texts a program run by the build sends through the shared block (message 26024): gathered
// until a line is complete (or long), a compiler command shown without its driver and "-c",
// and cut into list lines of at most 150 characters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::output {

inline constexpr std::size_t kCaptureLimit = 4000;
inline constexpr std::size_t kCaptureFlushLength = 300;
inline constexpr std::size_t kCapturePiece = 150;

class BuildCapture {
 public:
  // Adds a text; returns the list lines it completes (none while the line is still short).
  [[nodiscard]] std::vector<std::string> Take(std::string_view text);
  const std::string& pending() const { return buffer_; }

 private:
  std::string buffer_;
};

}  // namespace vexal::output
