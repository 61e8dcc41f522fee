// Word and character steps on the current view's dot.
#include "editor/input/words.h"

#include <cctype>

#include "editor/text/editor.h"

namespace vexal {

// Recognises word characters, extracts the word at or before the dot, and moves the dot by
// characters or words. The functions that use the dot clip its offset to the line's length before
// reading text, and the motions walk the linked lines, where the document's header node lies
// beyond both the first and the last line. They search with a local line and offset and pass the
// result to SetDot. The cast to unsigned char is needed because isalnum is undefined for negative
// values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::optional<WordSpan> WordAtDot(Editor& ed) {
  EditView& v = ed.view();
  TextLine* line = v.dot.line();
  if (!line || ed.document().IsHeader(line) || line->length == 0) return std::nullopt;
  std::uint32_t o = std::min(v.dot.offset(), line->length);
  // The length test comes first so text past the line's end is not read. In "ab, cd" with the dot
  // at 3, the search steps left over the blank and comma to "b" and yields the span 0 to 2.
  if (o == line->length || !IsWordChar(line->text[o])) {
    while (o > 0 && !IsWordChar(line->text[o - 1])) --o;
    if (o == 0) return std::nullopt;
    --o;
  }
  WordSpan w{o, o};
  while (w.start > 0 && IsWordChar(line->text[w.start - 1])) --w.start;
  while (w.end < line->length && IsWordChar(line->text[w.end])) ++w.end;
  return w;
}

std::string WordText(const TextLine& line, const WordSpan& w) {
  return std::string(line.text + w.start, w.end - w.start);
}

std::string WordBeforeDot(Editor& ed, std::uint32_t limit) {
  EditView& v = ed.view();
  TextLine* line = v.dot.line();
  if (!line || ed.document().IsHeader(line)) return {};
  std::uint32_t end = std::min(v.dot.offset(), line->length);
  // A word longer than the limit loses its beginning: "foobar" with the dot at 6 and a limit of 3
  // gives "bar".
  std::uint32_t start = end;
  while (start > 0 && IsWordChar(line->text[start - 1]) && end - start < limit) --start;
  return std::string(line->text + start, end - start);
}

bool StepDot(Editor& ed, std::int64_t n) {
  Document& doc = ed.document();
  EditView& v = ed.view();
  TextLine* line = v.dot.line();
  if (!line) return false;
  std::uint32_t o = doc.IsHeader(line) ? 0 : std::min(v.dot.offset(), line->length);
  bool ok = true;
  // Crossing a line end costs one step: from offset 1 of "ab", two steps reach the start of the
  // next line. The last line's end is the limit, as the header is not entered.
  for (; n > 0; --n) {
    if (doc.IsHeader(line)) { ok = false; break; }
    if (o < line->length) { ++o; continue; }
    if (doc.IsHeader(line->next)) { ok = false; break; }
    line = line->next;
    o = 0;
  }
  for (; n < 0; ++n) {
    // From the header, past the last line, one step back reaches the end of the last line.
    if (doc.IsHeader(line)) {
      if (doc.Empty()) { ok = false; break; }
      line = doc.last();
      o = line->length;
      continue;
    }
    if (o > 0) { --o; continue; }
    if (doc.IsHeader(line->previous)) { ok = false; break; }
    line = line->previous;
    o = line->length;
  }
  // A move cut short is still applied, even though the result is false.
  if (line != v.dot.line() || o != v.dot.offset()) ed.SetDot(line, o);
  return ok;
}

bool NextWord(Editor& ed) {
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  if (!line || doc.IsHeader(line)) return false;
  // Leaves the current word first, so the search below finds the next one.
  std::uint32_t o = std::min(ed.view().dot.offset(), line->length);
  while (o < line->length && IsWordChar(line->text[o])) ++o;
  for (;;) {
    while (o < line->length && !IsWordChar(line->text[o])) ++o;
    if (o < line->length) break;
    if (doc.IsHeader(line->next)) {
      // With no further word the dot goes to the end of the text and the move succeeds; it fails
      // only if the dot was already there.
      if (o == ed.view().dot.offset() && line == ed.view().dot.line()) return false;
      break;
    }
    line = line->next;
    o = 0;
  }
  ed.SetDot(line, o);
  return true;
}

bool PreviousWord(Editor& ed) {
  Document& doc = ed.document();
  TextLine* line = ed.view().dot.line();
  if (!line) return false;
  if (doc.IsHeader(line)) {
    if (doc.Empty()) return false;
    line = doc.last();
    // Moved off the header first, so the offset read below belongs to the last line.
    ed.SetDot(line, line->length);
  }
  std::uint32_t o = std::min(ed.view().dot.offset(), line->length);
  for (;;) {
    while (o > 0 && !IsWordChar(line->text[o - 1])) --o;
    if (o > 0) break;
    if (doc.IsHeader(line->previous)) {
      // Without an earlier word the dot goes to the start of the document; only a dot already
      // there makes the move fail.
      if (line == ed.view().dot.line() && ed.view().dot.offset() == 0) return false;
      break;
    }
    line = line->previous;
    o = line->length;
  }
  while (o > 0 && IsWordChar(line->text[o - 1])) --o;
  ed.SetDot(line, o);
  return true;
}

}  // namespace vexal
