// Drawing a view with GDI: the rows the update marked (or all of them), each in the colours
// of its pieces, the selection inverted, the comparison and execution markers, the margin with
// its images and brace-level digits, and the area below the last row.
#pragma once
#include <windows.h>

#include "editor/view/view_screen.h"

namespace vexal::win32 {

struct PaintTools {
  HFONT font = nullptr;
  HBITMAP breakpointBitmap = nullptr;   // null: a drawn mark
  HBITMAP currentLineBitmap = nullptr;  // null: a drawn arrow
};

// The widths of the font's characters and its line height, measured on `dc`.
FontMetrics MeasureFont(HDC dc, HFONT font);

// Paints rows of the screen on `dc` (all of them with `all`, otherwise those marked), clearing
// their marks. `clientHeight` bounds the area below the last row.
void PaintRows(HDC dc, ViewScreen& screen, const EditView& view, const ViewContext& ctx, const PaintTools& tools,
               int clientHeight, bool all);

}  // namespace vexal::win32
