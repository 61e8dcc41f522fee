// Conversions between the kill buffer's line ends and the clipboard's; see kill_buffer.h.
#include "editor/text/kill_buffer.h"

#include <algorithm>

namespace vexal {

std::string KillBufferToClipboardText(std::string_view kill) {
  std::string out;
  out.reserve(kill.size() + static_cast<std::size_t>(std::count(kill.begin(), kill.end(), '\n')));
  for (char c : kill) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ClipboardTextToKillBuffer(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

}  // namespace vexal
