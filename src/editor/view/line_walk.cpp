// Walking to a line by number; see line_walk.h.
#include "editor/view/line_walk.h"

#include <algorithm>

#include "editor/text/editor.h"

namespace vexal {

// Walks the linked line list by signed steps and puts the dot on a line found by number. Both dot
// movers get their node from FindLine, which chooses the nearest starting point and hands the
// signed distance to StepLines. The header closes the list into a ring, so each direction tests
// for it before going on.
TextLine* StepLines(Document& doc, TextLine* line, std::int64_t delta) {
  for (; delta > 0 && !doc.IsHeader(line); --delta) line = line->next;
  for (; delta < 0 && !doc.IsHeader(line->previous); ++delta) line = line->previous;
  return line;
}

namespace {

TextLine* FindLine(Editor& ed, std::uint32_t number) {
  Document& doc = ed.document();
  if (doc.Empty()) return doc.header();
  number = std::clamp<std::uint32_t>(number, 1, doc.lineCount());
  const std::uint32_t dot = ed.DotLineNumber();
  const std::uint64_t fromDot = dot > number ? dot - number : number - dot;
  const std::uint64_t fromStart = number - 1, fromEnd = doc.lineCount() - number;
  if (dot && fromDot <= fromStart && fromDot <= fromEnd) {
    TextLine* line = ed.view().dot.line();
    std::int64_t from = dot;
    // A dot on the header has no line of its own, so the walk counts from the last line.
    if (doc.IsHeader(line)) line = doc.last(), from = doc.lineCount();
    return StepLines(doc, line, static_cast<std::int64_t>(number) - from);
  }
  if (fromStart <= fromEnd) return StepLines(doc, doc.first(), static_cast<std::int64_t>(fromStart));
  return StepLines(doc, doc.last(), -static_cast<std::int64_t>(fromEnd));
}

}  // namespace

TextLine* MoveDotToLine(Editor& ed, std::uint32_t number, std::uint32_t column) {
  TextLine* line = FindLine(ed, number);
  ed.SetDot(line, ed.document().IsHeader(line) ? 0 : ed.OffsetAtColumn(*line, column));
  return line;
}

TextLine* MoveDotToLineOffset(Editor& ed, std::uint32_t number, std::uint32_t offset) {
  TextLine* line = FindLine(ed, number);
  ed.SetDot(line, ed.document().IsHeader(line) ? 0 : offset);
  return line;
}

}  // namespace vexal
