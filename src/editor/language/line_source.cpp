// Plain-text line sources.
#include "editor/language/line_source.h"

#include <cstring>

namespace vexal::analysis {

// Cuts a text into lines by recording each line's start and length in 32-bit numbers, so the text
// itself is stored once and a line is handed out as a view into it.
TextLines::TextLines(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {
  const char* base = text_.data();
  std::size_t pos = 0, size = text_.size();
  while (pos < size) {
    const void* nl = std::memchr(base + pos, '\n', size - pos);
    std::size_t end = nl ? static_cast<const char*>(nl) - base : size;
    std::size_t len = end - pos;
    // The CR goes only together with an LF; one at the end of an unfinished last line stays.
    if (nl && len > 0 && base[end - 1] == '\r') --len;
    starts_.push_back(static_cast<std::uint32_t>(pos));
    lengths_.push_back(static_cast<std::uint32_t>(len));
    // Text that ends in LF gets no extra empty line: "a\nb\n" gives two.
    pos = end + 1;
  }
}

TextLines TextLines::FromLines(std::vector<std::string> lines, std::string name) {
  std::string text;
  for (const auto& l : lines) text += l, text += '\n';
  return TextLines(std::move(text), std::move(name));
}

std::string_view TextLines::Line(std::int32_t index) const {
  if (index < 0 || index >= LineCount()) return {};
  return std::string_view(text_.data() + starts_[index], lengths_[index]);
}

}  // namespace vexal::analysis
