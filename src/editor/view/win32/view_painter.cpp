// Painting rows with GDI; see view_painter.h.
#include "editor/view/win32/view_painter.h"

#include <algorithm>
#include <string>

namespace vexal::win32 {

namespace {

// Paints screen rows with GDI. PaintRows selects the font, background mode and alignment that the
// row and margin code rely on, paints the wanted rows, fills the area below them and draws the
// margin last. Within a row the text comes first, because the selection and the line markers are
// made by inverting the pixels already there. MeasureFont supplies the widths by which text
// advances, so it has to measure the same font that PaintRows draws with.
constexpr int kPieceLimit = 250;  // characters drawn per call

// Owns one GDI brush and deletes it on destruction. Code that selects it into a DC must select the
// old object back first, since GDI does not delete a selected brush; copying is barred because two
// owners would delete the same handle.
class Brush {
 public:
  explicit Brush(COLORREF c) : brush_(CreateSolidBrush(c)) {}
  ~Brush() { DeleteObject(brush_); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  operator HBRUSH() const { return brush_; }

 private:
  HBRUSH brush_;
};

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (right <= left || bottom <= top) return;
  Brush brush(colour);
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

void Invert(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  Brush brush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  // PATINVERT XORs the brush with the pixels, so the text stays readable: white 0xFFFFFF under
  // 0xFFFF80 turns into 0x00007F.
  PatBlt(dc, left, top, right - left, bottom - top, PATINVERT);
  SelectObject(dc, old);
}

void DrawImage(HDC dc, HBITMAP bitmap, int x, int y, int size) {
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  StretchBlt(dc, x, y, size, size, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so the caller's image is released before
  // the memory DC goes.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void BreakpointMark(HDC dc, HBITMAP bitmap, int y, int h) {
  // Leaves a pixel free on each side: a line height of 16 gives 14, and tall lines stop at 18.
  const int size = std::min(h, kMarginWidth) - 2;
  if (bitmap) return DrawImage(dc, bitmap, 1, y + 1, size);
  Brush red(0x0000C0);
  HGDIOBJ old = SelectObject(dc, red);
  Ellipse(dc, 3, y + 2, 3 + size - 2, y + size);
  SelectObject(dc, old);
}

void CurrentLineMark(HDC dc, HBITMAP bitmap, int y, int h) {
  const int size = std::min(h, kMarginWidth) - 2;
  if (bitmap) return DrawImage(dc, bitmap, 1, y + 1, size);
  Brush yellow(0x00FFFF);
  HGDIOBJ old = SelectObject(dc, yellow);
  POINT arrow[3] = {{3, y + 2}, {3 + size - 4, y + h / 2}, {3, y + h - 2}};
  Polygon(dc, arrow, 3);
  SelectObject(dc, old);
}

void PaintRow(HDC dc, ViewScreen& screen, ScreenRow& row, int index, const EditView& view,
              const ViewContext& ctx, const PaintTools& tools) {
  const int h = ctx.metrics.lineHeight;
  const int y = index * h;
  const int margin = ctx.Margin();
  const int right = ctx.clientWidth;
  int x = margin;
  for (const RowPiece& p : screen.PiecesOf(row, view.horizontalOffset, ctx)) {
    SetTextColor(dc, p.colour);
    // A piece of 600 columns goes out as 250, 250 and 100; drawing stops early once x reaches the
    // window's edge.
    for (std::uint32_t at = p.begin; at < p.end && x < right; at += kPieceLimit) {
      const int n = static_cast<int>(std::min<std::uint32_t>(kPieceLimit, p.end - at));
      const std::string_view piece(row.text.data() + at, static_cast<std::size_t>(n));
      RECT cell{x, y, std::min(right, x + ctx.metrics.Width(piece)), y + h};
      ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &cell, piece.data(), static_cast<UINT>(n), nullptr);
      // Advances by the full width, not the clipped cell, so that x tells below whether the text
      // reached the edge.
      x += ctx.metrics.Width(piece);
    }
  }
  if (x < right) {
    Fill(dc, x, y, right, y + h, ctx.style.background);
  } else if (row.line) {
    // The text goes on past the window's edge.
    const int w = 2 * ctx.metrics.charWidth;
    const int caretX = screen.CaretX(view, ctx);
    // The outline is left out on the dot row when the caret stands within its two character
    // widths.
    if (!(view.dotRow == index && caretX >= right - w)) {
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      HPEN pen = CreatePen(PS_SOLID, 1, ctx.style.text);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      Rectangle(dc, right - w, y, right, y + h);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
    }
    // Makes PaintRows repaint this row next time even if the update did not mark it, so the
    // outline can come or go as the caret moves.
    row.flags |= kRowReachesEdge;
  }
  if (row.selectionEnd > row.selectionStart) {
    RECT sel{std::max(row.selectionStart, margin), y, std::min(row.selectionEnd, right), y + h};
    InvertRect(dc, &sel);
  }
  const RowMarkers markers = MarkersOf(row.line, ctx.debugging);
  if (markers.comparisonMark) Invert(dc, margin, y, right, y + h, kComparisonMarkColour);
  if (markers.executionLine) Invert(dc, margin, y, right, y + h, kExecutionLineColour);
  (void)tools;
}

void PaintMargin(HDC dc, ViewScreen& screen, const EditView& view, const ViewContext& ctx, const PaintTools& tools,
                 int clientHeight) {
  const int margin = ctx.Margin();
  if (!margin) return;
  const int h = ctx.metrics.lineHeight;
  // The whole margin is cleared and redrawn on each call, even when few rows were marked, so old
  // marks do not linger.
  Fill(dc, 0, 0, margin, clientHeight, ctx.style.background);
  for (int i = 0; i < screen.shownRows(); ++i) {
    const RowMarkers m = MarkersOf(screen.rows()[static_cast<std::size_t>(i)].line, ctx.debugging);
    if (m.breakpointBitmap) BreakpointMark(dc, tools.breakpointBitmap, i * h, h);
    // Drawn second, so it lies over a breakpoint mark on the same row.
    if (m.executionLine) CurrentLineMark(dc, tools.currentLineBitmap, i * h, h);
  }
  if (ctx.showBraceLevels) {
    const int lineX = margin - ctx.metrics.charWidth / 3;
    HPEN pen = CreatePen(PS_SOLID, 1, ctx.style.text);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, lineX, 0, nullptr);
    LineTo(dc, lineX, clientHeight);
    SelectObject(dc, old);
    DeleteObject(pen);
    // Centres the digit left of the rule: with a margin of 20 and a character width of 9, the rule
    // is at 17 and the digit at 4.
    const int digitX = lineX / 2 - ctx.metrics.charWidth / 2;
    for (const LevelDigit& d : screen.LevelDigits(const_cast<EditView&>(view).document())) {
      SetTextColor(dc, d.opening ? ctx.style.comment : ctx.style.keyword);
      TextOutA(dc, std::max(digitX, 0), d.row * h, &d.digit, 1);
    }
  }
}

}  // namespace

FontMetrics MeasureFont(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  FontMetrics m;
  // At least 1, because the window code divides the client height by it.
  m.lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  m.charWidth = std::max<int>(1, tm.tmAveCharWidth);
  INT widths[256];
  if (GetCharWidth32A(dc, 0, 255, widths)) {
    for (int i = 0; i < 256; ++i) m.widths[static_cast<std::size_t>(i)] = std::max(0, static_cast<int>(widths[i]));
  } else {
    // Without a width table, each character counts as average width.
    m.widths.fill(m.charWidth);
  }
  SelectObject(dc, old);
  return m;
}

void PaintRows(HDC dc, ViewScreen& screen, const EditView& view, const ViewContext& ctx, const PaintTools& tools,
               int clientHeight, bool all) {
  HGDIOBJ oldFont = SelectObject(dc, tools.font ? static_cast<HGDIOBJ>(tools.font) : GetStockObject(ANSI_FIXED_FONT));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, ctx.style.background);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const int h = ctx.metrics.lineHeight;
  for (int i = 0; i < screen.shownRows(); ++i) {
    ScreenRow& row = screen.rows()[static_cast<std::size_t>(i)];
    if (all || (row.flags & (kRowRepaint | kRowReachesEdge))) {
      // Cleared before painting, since PaintRow may set kRowReachesEdge again.
      row.flags &= static_cast<std::uint8_t>(~(kRowRepaint | kRowReachesEdge));
      PaintRow(dc, screen, row, i, view, ctx, tools);
    }
  }
  Fill(dc, ctx.Margin(), screen.shownRows() * h, ctx.clientWidth, clientHeight, ctx.style.background);
  PaintMargin(dc, screen, view, ctx, tools, clientHeight);
  SelectObject(dc, oldFont);
}

}  // namespace vexal::win32
