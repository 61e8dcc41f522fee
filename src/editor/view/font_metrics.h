// Widths of the editor font, per byte, so that the view measures text without a device: the
// Win32 layer fills them from the window's font, tests and the benchmark use a fixed pitch.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vexal {

struct FontMetrics {
  int lineHeight = 16;
  int charWidth = 8;            // the average width, for margins and the edge box
  std::array<int, 256> widths;  // pixel width of each byte

  static FontMetrics Fixed(int charWidth, int lineHeight) {
    FontMetrics m;
    m.charWidth = charWidth;
    m.lineHeight = lineHeight;
    m.widths.fill(charWidth);
    return m;
  }
  FontMetrics() { widths.fill(charWidth); }

  int Width(std::string_view text) const {
    int w = 0;
    for (char c : text) w += widths[static_cast<unsigned char>(c)];
    return w;
  }
};

}  // namespace vexal
