// The steps undo is made of; see text_steps.h.
#include "editor/undo/text_steps.h"

#include <algorithm>

#include "editor/text/editor.h"
#include "editor/view/line_walk.h"

namespace vexal {

// Collects backwards, putting each piece in front. With lines "ab" and "cd", the dot at offset 1
// of the second and n = 3, the result is "b\nc".
std::string TextBeforeDot(Editor& ed, std::uint32_t n) {
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  std::uint32_t offset = ed.view().dot.offset();
  // The header is the place after the last line, so reading back starts from the end of the last
  // line.
  if (doc.IsHeader(line)) {
    if (doc.Empty()) return {};
    line = doc.last();
    offset = line->length;
  }
  offset = std::min(offset, line->length);
  std::string out;
  while (out.size() < n) {
    if (offset > 0) {
      const std::uint32_t take = std::min<std::uint32_t>(offset, n - static_cast<std::uint32_t>(out.size()));
      out.insert(0, line->text + offset - take, take);
      offset -= take;
    } else {
      // At the start of the first line nothing is left to take, so the result may be shorter than
      // n.
      if (doc.IsHeader(line->previous)) break;
      out.insert(out.begin(), '\n');
      line = line->previous;
      offset = line->length;
    }
  }
  return out;
}

std::string TextAtDot(Editor& ed, std::uint64_t n) {
  Document& doc = ed.document();
  const TextLine* line = ed.view().dot.line();
  if (doc.IsHeader(line)) return {};
  const std::uint32_t start = std::min(ed.view().dot.offset(), line->length);
  std::uint32_t offset = start;
  std::string out;
  while (out.size() < n) {
    const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(line->length - offset, n - out.size()));
    out.append(line->text + offset, take);
    if (out.size() >= n) break;
    if (doc.IsHeader(line->next)) {
      // Deleting on past the end of the last line takes that line away when nothing is left on
      // it: its line end is what goes.
      if (start == 0) out += '\n';
      break;
    }
    out += '\n';
    line = line->next;
    offset = 0;
  }
  return out;
}

// Works on a local line and offset and sets the dot at the end. The result has the sign of n and
// may be smaller in size than n when an end of the text stops the move.
std::int64_t MoveDot(Editor& ed, std::int64_t n) {
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  if (doc.IsHeader(line)) {
    if (n >= 0 || doc.Empty()) return 0;
    line = doc.last();
    // Going from the header to the end of the last line is not counted as a character moved.
    ed.SetDot(line, line->length);
  }
  std::uint32_t offset = std::min(ed.view().dot.offset(), line->length);
  std::int64_t moved = 0;
  while (n > 0) {
    if (offset < line->length) {
      const auto step = static_cast<std::uint32_t>(std::min<std::int64_t>(n, line->length - offset));
      offset += step, n -= step, moved += step;
    } else if (!doc.IsHeader(line->next)) {
      // Crossing a line end uses up one character. From offset 1 of "ab", a move of 3 takes the
      // "b", the line end and one character of the next line.
      line = line->next, offset = 0, --n, ++moved;
    } else {
      break;
    }
  }
  while (n < 0) {
    if (offset > 0) {
      const auto step = static_cast<std::uint32_t>(std::min<std::int64_t>(-n, offset));
      offset -= step, n += step, moved -= step;
    } else if (!doc.IsHeader(line->previous)) {
      line = line->previous, offset = line->length, ++n, --moved;
    } else {
      break;
    }
  }
  ed.SetDot(line, offset);
  return moved;
}

// An empty document has no line to stand on, and a line number beyond the last means the place
// after the text; both put the dot on the header.
void GoTo(Editor& ed, const UndoPosition& p) {
  if (ed.document().Empty()) {
    ed.SetDot(ed.document().header(), 0);
    return;
  }
  if (p.line > ed.document().lineCount()) {
    ed.SetDot(ed.document().header(), 0);
    return;
  }
  MoveDotToLineOffset(ed, p.line, p.offset);
}

bool DeleteBackward(Editor& ed, std::uint64_t n) {
  const std::int64_t moved = MoveDot(ed, -static_cast<std::int64_t>(n));
  // Deletes the distance really moved, not n: with 2 characters before the dot and n = 5, only 2
  // are deleted, so text after the old dot position is not touched.
  return ed.Delete(static_cast<std::uint64_t>(-moved), false);
}

}  // namespace vexal
