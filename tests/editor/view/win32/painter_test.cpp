// The painter on a bitmap: keywords and comments in their colours, the selection inverted, the
// comparison mark, breakpoint lines outside a debug session, and the margin during one.
#include <windows.h>

#include <gtest/gtest.h>

#include "../view_fixture.h"
#include "editor/view/win32/view_painter.h"

namespace vexal::testing {
namespace {

class PainterTest : public ViewFixture {
 protected:
  static constexpr int kWidth = 640, kHeight = 240;
  PainterTest() {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, FIXED_PITCH,
                        "Courier New");
    ctx.metrics = win32::MeasureFont(dc_, font_);
    ctx.clientWidth = kWidth;
    ctx.style.background = 0xFFFFFF;
    ctx.style.text = 0x000000;
  }
  ~PainterTest() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  void Paint() {
    Update();
    win32::PaintRows(dc_, screen, editor.view(), ctx, {font_, nullptr, nullptr}, kHeight, true);
    GdiFlush();
  }
  // COLORREF of a pixel.
  Colour At(int x, int y) {
    const std::uint32_t p = pixels_[y * kWidth + x];  // 0x00RRGGBB
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  // How many pixels of a colour a row holds, between x0 and x1.
  int Count(int row, Colour c, int x0 = 0, int x1 = kWidth) {
    int n = 0;
    for (int y = row * ctx.metrics.lineHeight; y < (row + 1) * ctx.metrics.lineHeight; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y) == c;
    return n;
  }

  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  HFONT font_;
  std::uint32_t* pixels_ = nullptr;
};

TEST_F(PainterTest, RowsInTheirColours) {
  Open("A.C", "int x; // note\n/* one\n two */ char *s = \"if\";\nplain\n", 10);
  ctx.style.keyword = 0x0000FF;
  ctx.style.comment = 0x00C000;
  Dot(4, 0);
  Paint();
  const int w = ctx.metrics.charWidth;
  EXPECT_GT(Count(0, 0x0000FF, 0, 3 * w), 5) << "int";
  EXPECT_EQ(Count(0, 0x0000FF, 3 * w, kWidth), 0);
  EXPECT_GT(Count(0, 0x00C000, 7 * w, kWidth), 5) << "// note";
  EXPECT_GT(Count(1, 0x00C000), 5);
  EXPECT_EQ(Count(1, 0x0000FF), 0);
  EXPECT_GT(Count(2, 0x0000FF, 8 * w, 12 * w), 5) << "char";
  EXPECT_EQ(Count(2, 0x0000FF, 19 * w, kWidth), 0) << "\"if\" is a string";
  EXPECT_EQ(Count(3, 0x0000FF) + Count(3, 0x00C000), 0);
  EXPECT_GT(Count(3, 0x000000), 5);
  EXPECT_EQ(Count(6, 0xFFFFFF), kWidth * ctx.metrics.lineHeight) << "below the text: background";
}

TEST_F(PainterTest, SelectionAndMarkers) {
  Open("A.TXT", "aaaa\nbbbb\ncccc\ndddd\n", 10);
  editor.document().LineAt(3)->flags |= kLineBreakpoint;
  editor.document().LineAt(4)->flags |= kLineComparisonMark;
  Dot(1, 0);
  editor.view().mark.Set(editor.document().LineAt(2), 2);
  Paint();
  const int w = ctx.metrics.charWidth;
  // Row 0 selected from its start to the right edge: the background is inverted to black.
  EXPECT_EQ(At(kWidth - 2, 2), 0x000000u);
  EXPECT_EQ(At(2 * w + 1, ctx.metrics.lineHeight + 2), 0xFFFFFFu) << "row 1 selected up to column 2 only";
  EXPECT_EQ(At(1, ctx.metrics.lineHeight + 2), 0x000000u);
  EXPECT_GT(Count(2, kBreakpointLineColour), 5) << "a breakpoint line outside a debug session";
  // The comparison mark inverts white with 0xFFFF80: 0x00007F.
  EXPECT_EQ(At(kWidth - 2, 3 * ctx.metrics.lineHeight + 2), 0x00007Fu);
  // During a debug session the margin opens and the breakpoint line is drawn plainly.
  ctx.debugging = true;
  Paint();
  EXPECT_EQ(Count(2, kBreakpointLineColour, kMarginWidth, kWidth), 0);
  EXPECT_GT(Count(2, kBreakpointLineColour, 0, kMarginWidth), 5) << "the breakpoint mark";
}

}  // namespace
}  // namespace vexal::testing
