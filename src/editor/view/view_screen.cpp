// Keeping the virtual screen up to date; see view_screen.h.
#include "editor/view/view_screen.h"

#include <algorithm>

#include "editor/view/comment_map.h"
#include "editor/view/display_row.h"

namespace vexal {

namespace {

// Internal error numbers shown when the view finds its own state inconsistent.
constexpr int kErrorCommentChain = 4201;
constexpr int kErrorSelectionLine = 4006;
constexpr int kErrorSelectionMark = 4007;

// The requests that Update clears once the rows are rebuilt. The scroll flags are left out because
// the hint still needs them afterwards.
constexpr std::uint32_t kEditFlags = kRedrawDotMoved | kRedrawDotLine | kRedrawAll;

}  // namespace

// A breakpoint shows as ink while editing and as a bitmap while debugging, never both. A null
// line, as in an empty row, has no markers.
RowMarkers MarkersOf(const TextLine* line, bool debugging) {
  RowMarkers m;
  if (!line) return m;
  m.breakpointInk = !debugging && (line->flags & kLineBreakpoint);
  m.breakpointBitmap = debugging && (line->flags & kLineBreakpoint);
  m.executionLine = debugging && (line->flags & kLineExecution);
  m.comparisonMark = (line->flags & kLineComparisonMark) != 0;
  return m;
}

// At least one record is made, because Update clamps the number of shown rows between 1 and the
// number of records.
ViewScreen::ViewScreen(std::size_t rowRecords) : rows_(std::max<std::size_t>(rowRecords, 1)) {
  constexpr std::size_t kUsualRowColumns = 512;  // a row grows beyond this as its line needs
  for (ScreenRow& r : rows_) r.text.reserve(kUsualRowColumns);
}

// Works out the row's comment columns again and reports whether they changed, so that callers
// repaint only the rows that need it. A row without a line, or a document without a language, gets
// none. The swap leaves the old vector in scratch_, whose storage the next call uses again.
bool ViewScreen::RefreshComments(std::size_t index, Document& doc, const ViewContext& ctx) {
  ScreenRow& row = rows_[index];
  scratch_.clear();
  std::size_t region = 0;
  if (ctx.language && row.line) {
    CommentMap& map = CommentMap::Of(doc);
    region = map.FirstTouching(row.number);
    if (!map.ColumnsOnLine(row.number, *row.line, ctx.style.tabWidth, scratch_)) {
      // The map no longer matches the text: it has dropped itself and is built again next time.
      commentError_ = true;
      region = 0;
    }
  }
  const bool changed = scratch_ != row.comments || region != row.commentRegion;
  row.comments.swap(scratch_);
  row.commentRegion = region;
  return changed;
}

// Fills one record from a line and marks it for repainting. A null line or the header gives an
// empty row that still carries its number. The selection extents are reset here and set again by
// UpdateSelection, which must therefore run later in the same update.
void ViewScreen::BuildRow(std::size_t index, TextLine* line, std::uint32_t number, Document& doc,
                          const ViewContext& ctx) {
  ScreenRow& row = rows_[index];
  ++rowsBuilt_;
  row.flags |= kRowRepaint;
  row.selectionStart = row.selectionEnd = 0;
  if (!line || doc.IsHeader(line)) {
    row.line = nullptr;
    row.number = number;
    row.text.clear();
    row.width = 0;
    row.comments.clear();
    row.commentRegion = 0;
    return;
  }
  row.line = line;
  row.number = number;
  row.width = BuildRowText(line->View(), ctx.style.tabWidth, row.text);
  RefreshComments(index, doc, ctx);
}

void ViewScreen::BuildAll(Editor& ed, const ViewContext& ctx) {
  Document& doc = ed.document();
  TextLine* line = ed.view().top.line();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Records beyond the shown rows are emptied too, so they hold no pointer to a line that may
    // since have gone.
    const bool beyond = static_cast<std::int32_t>(i) >= shown_;
    BuildRow(i, beyond ? nullptr : line, topNumber_ + static_cast<std::uint32_t>(i), doc, ctx);
    // The header ends the walk; its next line is the first line again, which would repeat the
    // document below its end.
    if (line && !doc.IsHeader(line)) line = line->next;
    else line = nullptr;
  }
}

// Brings the dot into the window and sets the top line, the dot's row and topNumber_ so that they
// agree. A dot already in view moves nothing, and a dot one line outside reuses the other rows by
// rotating them. Any other place needs every row built, which is asked for through kRedrawAll; the
// caller must read the flags again after this call.
int ViewScreen::Reframe(Editor& ed, const ViewContext& ctx) {
  EditView& v = ed.view();
  Document& doc = ed.document();
  TextLine* dot = v.dot.line();
  if (!dot) v.dot.Set(&doc, dot = doc.header(), 0);
  TextLine* top = v.top.line();
  if (!top || (doc.IsHeader(top) && !doc.IsHeader(dot))) v.top.Set(&doc, top = doc.first(), 0);
  // Count from the top over the rows shown; the place after the last line is a row too.
  TextLine* line = top;
  std::int32_t row = 0;
  bool atEnd = false;
  for (; row < shown_; ++row) {
    if (line == dot) {
      v.dotRow = row;
      topNumber_ = ed.DotLineNumber() - static_cast<std::uint32_t>(row);
      return kHintNone;
    }
    // The dot is compared first, so a dot on the header is found in the row after the last line.
    // Otherwise the header ends the count, which would wrap round to the first line.
    if (doc.IsHeader(line)) {
      atEnd = true;
      break;
    }
    line = line->next;
  }
  if (!atEnd && line == dot && shown_ > 1) {
    // One line below the window: the rows move up by one.
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.begin() + shown_);
    v.top.Set(top->next, 0);
    v.dotRow = shown_ - 1;
    topNumber_ = ed.DotLineNumber() - static_cast<std::uint32_t>(shown_ - 1);
    for (std::int32_t i = 0; i < shown_ - 1; ++i) rows_[i].number = topNumber_ + static_cast<std::uint32_t>(i);
    BuildRow(static_cast<std::size_t>(shown_ - 1), dot, topNumber_ + static_cast<std::uint32_t>(shown_ - 1), doc, ctx);
    return kHintMovedDown;
  }
  // The header comes just before the first line in the ring, so without the header test a dot
  // after the last line would pass for one just above a window at the document's start.
  if (!doc.IsHeader(dot) && dot == top->previous && shown_ > 1) {
    // One line above the window: the rows move down by one.
    std::rotate(rows_.begin(), rows_.begin() + shown_ - 1, rows_.begin() + shown_);
    v.top.Set(dot, 0);
    v.dotRow = 0;
    topNumber_ = ed.DotLineNumber();
    for (std::int32_t i = 1; i < shown_; ++i) rows_[i].number = topNumber_ + static_cast<std::uint32_t>(i);
    BuildRow(0, dot, topNumber_, doc, ctx);
    return kHintMovedUp;
  }
  // Elsewhere: the dot line goes to the middle of the window.
  TextLine* newTop = dot;
  std::int32_t above = 0;
  while (above < shown_ / 2 && !doc.IsHeader(newTop->previous)) newTop = newTop->previous, ++above;
  v.top.Set(newTop, 0);
  v.dotRow = above;
  topNumber_ = ed.DotLineNumber() - static_cast<std::uint32_t>(above);
  v.redraw |= kRedrawAll;
  return kHintNone;
}

// Pixel width of the columns from `from` up to, not including, `to`. Columns past the row's text,
// or all of them when there is no row, count as blanks, so a dot beyond the text still has a
// place.
std::int32_t ViewScreen::ColumnsWidth(const ScreenRow* row, std::uint32_t from, std::uint32_t to,
                                      const FontMetrics& m) const {
  if (to <= from) return 0;
  const std::uint32_t shown = row ? std::min<std::uint32_t>(row->width, to) : 0;
  std::int32_t w = 0;
  if (from < shown) w += m.Width(std::string_view(row->text).substr(from, shown - from));
  const std::uint32_t blanks = to - std::max(from, shown);
  // The product is formed in 64 bits and capped, since a huge column count times the blank's width
  // would not fit in 32.
  w += static_cast<std::int32_t>(std::min<std::uint64_t>(blanks * static_cast<std::uint64_t>(m.widths[' ']), 0x3FFFFFFF));
  return w;
}

// Keeps the horizontal offset, a count of columns rather than pixels, while the dot lies at or
// right of it and the text up to the dot fits. Otherwise it searches back from the dot. The result
// decides whether Update repaints everything, and the selection and caret positions are measured
// from it.
void ViewScreen::UpdateHorizontalOffset(Editor& ed, const ViewContext& ctx) {
  EditView& v = ed.view();
  const TextLine* dot = v.dot.line();
  const bool text = dot && !ed.document().IsHeader(dot);
  v.dotColumn = text ? static_cast<std::int32_t>(std::min<std::uint32_t>(
                           ColumnOfOffset(dot->View(), v.dot.offset(), ctx.style.tabWidth), 0x7FFFFFFF))
                     : 0;
  const ScreenRow* row = v.dotRow >= 0 && v.dotRow < shown_ ? &rows_[v.dotRow] : nullptr;
  // Even when the margin takes the whole window, room stays for one average character.
  const std::int32_t room = std::max(ctx.clientWidth - ctx.Margin(), ctx.metrics.charWidth + 1);
  const auto dotColumn = static_cast<std::uint32_t>(v.dotColumn);
  auto offset = static_cast<std::uint32_t>(std::max(v.horizontalOffset, 0));
  if (dotColumn >= offset && ColumnsWidth(row, offset, dotColumn, ctx.metrics) < room) return;
  // The smallest offset from which the columns up to the dot fit.
  std::int32_t w = 0;
  std::uint32_t from = dotColumn;
  // With columns 8 pixels wide, 100 pixels of room and the dot in column 50, twelve columns (96
  // pixels) fit and a thirteenth would make 104, so the offset becomes 38.
  while (from > 0) {
    const std::int32_t next = ColumnsWidth(row, from - 1, from, ctx.metrics);
    if (w + next >= room) break;
    w += next;
    --from;
  }
  v.horizontalOffset = static_cast<std::int32_t>(from);
}

std::int32_t ViewScreen::XOfColumn(const ScreenRow& row, std::uint32_t column, std::int32_t horizontalOffset,
                                   const ViewContext& ctx) const {
  const auto offset = static_cast<std::uint32_t>(std::max(horizontalOffset, 0));
  // Columns scrolled off to the left all map to the margin, so a selection that starts there is
  // drawn from the text's left edge.
  if (column <= offset) return ctx.Margin();
  return ctx.Margin() + ColumnsWidth(&row, offset, column, ctx.metrics);
}

// Relies on the dot column and offset that UpdateHorizontalOffset stored in the view; a dot row
// outside the window gives the margin.
std::int32_t ViewScreen::CaretX(const EditView& view, const ViewContext& ctx) const {
  if (view.dotRow < 0 || view.dotRow >= shown_) return ctx.Margin();
  return XOfColumn(rows_[view.dotRow], static_cast<std::uint32_t>(std::max(view.dotColumn, 0)), view.horizontalOffset,
                   ctx);
}

// Computes a pixel extent for each shown row, then compares it with the stored one so that only
// changed rows are repainted. It needs rows already built, because lines are found by pointer, and
// a settled horizontal offset, because the extents are measured from it.
void ViewScreen::UpdateSelection(Editor& ed, const ViewContext& ctx) {
  EditView& v = ed.view();
  std::vector<std::pair<std::int32_t, std::int32_t>> extents(static_cast<std::size_t>(shown_), {0, 0});
  if (v.HasMark()) {
    Document& doc = ed.document();
    const std::int32_t right = ctx.clientWidth;
    auto rowOf = [&](const TextLine* line) -> std::int32_t {
      for (std::int32_t i = 0; i < shown_; ++i)
        if (rows_[i].line == line) return i;
      // A line outside the window gives -1, and so does the header, whose row is stored with a
      // null line.
      return -1;
    };
    auto columnOf = [&](const TextLine* line, std::uint32_t offset) {
      return doc.IsHeader(line) ? 0u : ColumnOfOffset(line->View(), offset, ctx.style.tabWidth);
    };
    // With both ends on one line the order does not matter: a dot in column 12 and a mark in
    // column 5 select columns 5 to 12.
    if (v.mark.line() == v.dot.line()) {
      const std::uint32_t a = columnOf(v.dot.line(), v.dot.offset()), b = columnOf(v.mark.line(), v.mark.offset());
      const std::int32_t r = rowOf(v.dot.line());
      if (r < 0 && !doc.IsHeader(v.dot.line())) ed.ShowInternalError(kErrorSelectionLine);
      else if (r >= 0 && (a || b) && a != b)
        extents[r] = {XOfColumn(rows_[r], std::min(a, b), v.horizontalOffset, ctx),
                      XOfColumn(rows_[r], std::max(a, b), v.horizontalOffset, ctx)};
    } else if (auto region = ed.GetRegion()) {
      // The region's position is matched against the dot to learn which end comes first. The dot's
      // offset is cut to the line's length for this, as it may stand past the text.
      const bool dotFirst = region->line == v.dot.line() && region->offset == std::min(v.dot.offset(), v.dot.line()->length);
      const Anchor& first = dotFirst ? v.dot : v.mark;
      const Anchor& last = dotFirst ? v.mark : v.dot;
      std::int32_t from = rowOf(first.line());
      std::int32_t fromX = 0;
      if (from >= 0) fromX = XOfColumn(rows_[from], columnOf(first.line(), first.offset()), v.horizontalOffset, ctx);
      else from = 0, fromX = ctx.Margin();
      const std::int32_t to = rowOf(last.line());
      // When the last end is not on a row, the fill runs to the bottom of the window, or stops at
      // the first empty row after its start.
      const std::int32_t end = to >= 0 ? to : shown_ - 1;
      for (std::int32_t i = from; i <= end && i < shown_; ++i) {
        if (!rows_[i].line && i != from) break;
        extents[i] = {i == from ? fromX : ctx.Margin(), right};
      }
      if (to >= 0 && to > from)
        extents[to] = {ctx.Margin(),
                       XOfColumn(rows_[to], columnOf(last.line(), last.offset()), v.horizontalOffset, ctx)};
      // The two ends are on different lines here, so this happens when the first is above the
      // window and the last is in row 0: the left edge stays at the margin and the right edge is
      // cut to the last end.
      if (to >= 0 && to == from) extents[to].second = XOfColumn(rows_[to], columnOf(last.line(), last.offset()), v.horizontalOffset, ctx);
    } else {
      ed.ShowInternalError(kErrorSelectionMark);
      // Clearing the mark keeps the same error from being shown again at the next update.
      v.mark.Clear();
    }
  }
  for (std::int32_t i = 0; i < shown_; ++i) {
    ScreenRow& row = rows_[i];
    auto [start, end] = extents[i];
    // Empty extents are all stored as 0 and 0, so that two different empty ones do not cause a
    // repaint.
    if (end <= start) start = end = 0;
    if (row.selectionStart != start || row.selectionEnd != end) row.flags |= kRowRepaint;
    row.selectionStart = start;
    row.selectionEnd = end;
  }
}

// Brings the rows in line with the view and tells the caller what to paint. The steps depend on
// each other: the comment map is refreshed before rows read it, the frame is settled before rows
// are built, and the horizontal offset is fixed before the selection is measured.
UpdateResult ViewScreen::Update(Editor& ed, const ViewContext& ctx) {
  EditView& v = ed.view();
  Document& doc = ed.document();
  UpdateResult result;
  shown_ = std::clamp<std::int32_t>(v.rows, 1, static_cast<std::int32_t>(rows_.size()));

  // Anything that changes every row: another view, tab width, width, margin, language.
  if (&v != lastView_ || &doc != lastDoc_ || ctx.style.tabWidth != lastTab_ || ctx.clientWidth != lastWidth_ ||
      ctx.Margin() != lastMargin_ || ctx.language != lastLanguage_ || shown_ != lastShown_) {
    v.redraw |= kRedrawAll;
    lastView_ = &v;
    lastDoc_ = &doc;
    lastTab_ = ctx.style.tabWidth;
    lastWidth_ = ctx.clientWidth;
    lastMargin_ = ctx.Margin();
    lastLanguage_ = ctx.language;
    lastShown_ = shown_;
  }
  CommentMap& map = CommentMap::Of(doc);
  map.Refresh(ctx.language);
  // The version differs after a rebuild or a drop, and also when another document's map is in use,
  // since versions are unique across maps.
  const bool commentsMoved = map.version() != lastCommentVersion_;
  lastCommentVersion_ = map.version();

  int hint = kHintNone;
  bool all = fullPending_;
  // Overwrite mode shares the word with the redraw requests but is a lasting state, so by itself
  // it must not cause a reframe.
  const std::uint32_t flags = v.redraw & ~kOverwriteMode;
  if (flags || v.reframe) {
    hint = Reframe(ed, ctx);
    // Read after Reframe, which may have added kRedrawAll.
    const std::uint32_t after = v.redraw & kEditFlags;
    if (after & kRedrawAll) {
      BuildAll(ed, ctx);
      all = true;
    } else if (after & kRedrawDotLine) {
      BuildRow(static_cast<std::size_t>(v.dotRow), v.dot.line(), topNumber_ + static_cast<std::uint32_t>(v.dotRow), doc,
               ctx);
      // An edit in the dot line can open or close a comment that covers other rows, so each shown
      // row is compared and repainted if its comments changed.
      for (std::int32_t i = 0; i < shown_; ++i)
        if (RefreshComments(static_cast<std::size_t>(i), doc, ctx)) rows_[i].flags |= kRowRepaint;
    }
    v.redraw &= ~kEditFlags;
    v.reframe = 0;
  } else if (commentsMoved) {
    for (std::int32_t i = 0; i < shown_; ++i)
      if (RefreshComments(static_cast<std::size_t>(i), doc, ctx)) rows_[i].flags |= kRowRepaint;
  }
  const std::int32_t oldOffset = v.horizontalOffset;
  UpdateHorizontalOffset(ed, ctx);
  // A new offset shifts the text of every row.
  if (v.horizontalOffset != oldOffset) all = true;
  UpdateSelection(ed, ctx);
  if (all) {
    for (ScreenRow& r : rows_) r.flags |= kRowRepaint;
    fullPending_ = false;
  }
  // A hint from Reframe comes first; the scroll flags, set when a command moved the top itself,
  // fill in when there is none.
  if (hint == kHintNone && (v.redraw & kScrolledDown)) hint = kHintMovedDown;
  if (hint == kHintNone && (v.redraw & kScrolledUp)) hint = kHintMovedUp;
  v.redraw &= ~(kScrolledUp | kScrolledDown);
  map.Watch(v.dot.line());
  if (commentError_) {
    // One flag serves all rows, so several mismatches in an update give a single message.
    commentError_ = false;
    ed.ShowInternalError(kErrorCommentChain);
  }
  result.full = all;
  result.hint = hint;
  result.paint = all || hint != kHintNone ||
                 std::any_of(rows_.begin(), rows_.begin() + shown_, [](const ScreenRow& r) { return r.flags & kRowRepaint; });
  return result;
}

// Turns a row into coloured stretches, leaving out the columns left of the offset. An empty row,
// or one scrolled wholly out of view, gives none.
std::vector<RowPiece> ViewScreen::PiecesOf(const ScreenRow& row, std::int32_t horizontalOffset,
                                           const ViewContext& ctx) const {
  std::vector<RowPiece> pieces;
  const auto offset = static_cast<std::uint32_t>(std::max(horizontalOffset, 0));
  if (!row.line || offset >= row.width) return pieces;
  // A breakpoint shown by ink colours the whole line, so syntax is not looked at.
  if (MarkersOf(row.line, ctx.debugging).breakpointInk) {
    pieces.push_back({offset, row.width, kBreakpointLineColour});
    return pieces;
  }
  std::vector<InkSpan> spans;
  ColourRow(row.text, ctx.language, row.comments, spans);
  for (const InkSpan& s : spans) {
    const std::uint32_t b = std::max(s.begin, offset);
    if (b >= s.end) continue;
    Colour c = ctx.style.text;
    if (s.ink == Ink::Keyword) c = ctx.style.keyword;
    else if (s.ink == Ink::Comment) c = ctx.style.comment;
    else if (s.ink == Ink::Continuation) c = kContinuationColour;
    // Text, strings and numbers share one colour, so their neighbouring spans join into one piece.
    if (!pieces.empty() && pieces.back().colour == c && pieces.back().end == b) pieces.back().end = s.end;
    else pieces.push_back({b, s.end, c});
  }
  return pieces;
}

// Places a digit at the rows where brace pairs open and close. The row numbers come from
// topNumber_ and shown_, so they match the last Update.
std::vector<LevelDigit> ViewScreen::LevelDigits(Document& doc) {
  std::vector<LevelDigit> digits;
  if (!(doc.flags & kDocCSource) || shown_ <= 0) return digits;
  const std::vector<BracePair>& pairs = braces_.For(doc);
  const std::uint32_t first = topNumber_, last = topNumber_ + static_cast<std::uint32_t>(shown_) - 1;
  for (const BracePair& p : pairs) {
    // Stopping here relies on pairs sorted by first line. A pair that opens above the window is
    // not skipped, as it may close inside it.
    if (p.first > last) break;
    const char digit = static_cast<char>('0' + std::min<std::uint32_t>(p.level, 9));
    if (p.first >= first) digits.push_back({static_cast<std::int32_t>(p.first - first), digit, true});
    if (p.last >= first && p.last <= last) digits.push_back({static_cast<std::int32_t>(p.last - first), digit, false});
  }
  return digits;
}

}  // namespace vexal
