// The virtual screen: the rows of text the current view shows, kept up to date lazily. Commands
// only set redraw flags on the view; Update then reframes the window around the dot, rebuilds
// the rows that changed (only the dot line's row after an edit within it, the rows moved by
// one line after a one-line scroll), works out the horizontal offset, the caret and the
// selection extents, and marks the rows the painter has to paint again. Nothing here depends on
// a window system: widths come from FontMetrics.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/text/editor.h"
#include "editor/view/brace_levels.h"
#include "editor/view/font_metrics.h"
#include "editor/view/syntax_spans.h"
#include "editor/view/view_style.h"

namespace vexal {

// Row flags.
inline constexpr std::uint8_t kRowRepaint = 1;
inline constexpr std::uint8_t kRowReachesEdge = 4;

// Scroll hints handed to the painter.
inline constexpr int kHintNone = 0;
inline constexpr int kHintMovedDown = 64;  // the text moved up one line: a new last row
inline constexpr int kHintMovedUp = 128;   // the text moved down one line: a new first row

inline constexpr int kMarginWidth = 20;  // while debugging or showing brace levels

struct ScreenRow {
  std::uint8_t flags = 0;
  std::int32_t selectionStart = 0, selectionEnd = 0;  // pixels; end 0: no selection
  std::uint32_t width = 0;                            // display columns of `text`
  TextLine* line = nullptr;                           // null below the end of the document
  std::uint32_t number = 0;                           // the line's number
  std::string text;                                   // display columns
  std::vector<ColumnRange> comments;                  // parts inside comment regions
  std::size_t commentRegion = 0;                      // first region touching the line
};

// What the update needs besides the editor.
struct ViewContext {
  const LanguageDef* language = nullptr;  // colouring and comments; null for none
  ViewStyle style;
  FontMetrics metrics;
  std::int32_t clientWidth = 640;
  bool debugging = false;
  bool showBraceLevels = false;
  std::int32_t Margin() const { return debugging || showBraceLevels ? kMarginWidth : 0; }
};

struct UpdateResult {
  bool paint = false;    // something must be painted
  bool full = false;     // every row was marked
  int hint = kHintNone;  // one-line scroll
};

// A painted piece of a row: display columns and their colour.
struct RowPiece {
  std::uint32_t begin = 0, end = 0;
  Colour colour = 0;
  bool operator==(const RowPiece&) const = default;
};

// The margin markers of a row.
struct RowMarkers {
  bool breakpointInk = false;     // the whole line in the breakpoint colour (no debug session)
  bool breakpointBitmap = false;  // the breakpoint image in the margin (debug session)
  bool executionLine = false;     // inverted in the execution colour, with its margin image
  bool comparisonMark = false;    // inverted in the comparison colour
};
RowMarkers MarkersOf(const TextLine* line, bool debugging);
inline constexpr std::uint8_t kLineComparisonMark = 4;  // a line marked by the file comparison

// A digit of the brace-level display.
struct LevelDigit {
  std::int32_t row = 0;
  char digit = '0';
  bool opening = true;  // opening: comment colour; closing: keyword colour
};

class ViewScreen {
 public:
  // The number of row records; a window never shows more rows than this.
  explicit ViewScreen(std::size_t rowRecords);

  UpdateResult Update(Editor& ed, const ViewContext& ctx);
  void InvalidateAll() { fullPending_ = true; }  // the next update repaints every row

  const std::vector<ScreenRow>& rows() const { return rows_; }
  std::vector<ScreenRow>& rows() { return rows_; }  // the painter clears the row flags
  std::int32_t shownRows() const { return shown_; }
  std::uint32_t topNumber() const { return topNumber_; }

  // The pieces of a row to draw from the horizontal offset on, with the style's colours.
  std::vector<RowPiece> PiecesOf(const ScreenRow& row, std::int32_t horizontalOffset, const ViewContext& ctx) const;
  // The caret: x from the margin, y from the dot row.
  std::int32_t CaretX(const EditView& view, const ViewContext& ctx) const;
  std::int32_t CaretY(const EditView& view, const ViewContext& ctx) const { return view.dotRow * ctx.metrics.lineHeight; }
  // The pixel x of a display column of a row (the margin for columns left of the offset).
  std::int32_t XOfColumn(const ScreenRow& row, std::uint32_t column, std::int32_t horizontalOffset,
                         const ViewContext& ctx) const;
  // Level digits for the rows shown (C documents with brace levels on).
  std::vector<LevelDigit> LevelDigits(Document& doc);

  // Debug access for tests and the benchmark.
  std::uint64_t rowsBuilt() const { return rowsBuilt_; }

 private:
  int Reframe(Editor& ed, const ViewContext& ctx);
  void BuildRow(std::size_t index, TextLine* line, std::uint32_t number, Document& doc, const ViewContext& ctx);
  void BuildAll(Editor& ed, const ViewContext& ctx);
  bool RefreshComments(std::size_t index, Document& doc, const ViewContext& ctx);
  void UpdateHorizontalOffset(Editor& ed, const ViewContext& ctx);
  void UpdateSelection(Editor& ed, const ViewContext& ctx);
  std::int32_t ColumnsWidth(const ScreenRow* row, std::uint32_t from, std::uint32_t to, const FontMetrics& m) const;

  std::vector<ScreenRow> rows_;
  std::int32_t shown_ = 0;
  std::uint32_t topNumber_ = 1;
  bool fullPending_ = true;
  const EditView* lastView_ = nullptr;
  const Document* lastDoc_ = nullptr;
  std::uint32_t lastTab_ = 0;
  std::int32_t lastWidth_ = -1, lastMargin_ = -1, lastShown_ = -1;
  const LanguageDef* lastLanguage_ = nullptr;
  std::uint64_t lastCommentVersion_ = 0;
  std::uint64_t rowsBuilt_ = 0;
  bool commentError_ = false;
  BraceLevelCache braces_;
  std::vector<ColumnRange> scratch_;
};

}  // namespace vexal
