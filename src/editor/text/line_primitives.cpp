// The line primitives: the only code that changes lines. Each keeps the anchors of the lines it
// touches right (anchor.h), keeps the dot line number cache, and tells the observers.
#include "editor/text/editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/text/text_messages.h"

namespace vexal {

namespace {
// Edits text at the dot. InsertText breaks its input into InsertBytes and SplitLine calls, while
// Delete shortens lines and uses JoinWithNext to remove line ends. An operation that needs memory
// gets it before MarkChanged, so running out leaves the lines as they were; then it moves bytes
// and links, corrects the anchors and notifies the observers. The cached line number counts only
// while the document's link version is unchanged, so Remember has to run after the links change.
constexpr std::int64_t kToStart = -(std::int64_t{1} << 40);  // moves an anchor to offset 0
}

// Stores the link version as it is now. Called before a LinkBefore or Unlink, it would save a
// version that no longer matches and the entry would be useless.
void Editor::Remember(const TextLine* line, std::uint32_t number) {
  cachedLine_ = line;
  cachedDoc_ = &document();
  cachedVersion_ = document().linkVersion();
  cachedNumber_ = number;
}

std::uint32_t Editor::DotLineNumber() {
  Document& doc = document();
  const TextLine* dot = view().dot.line();
  if (!dot) return 0;
  if (doc.IsHeader(dot)) return doc.lineCount() + 1;
  const bool valid = cachedLine_ && cachedDoc_ == &doc && cachedVersion_ == doc.linkVersion();
  if (valid) {
    if (cachedLine_ == dot) return cachedNumber_;
    // SplitLine can leave the header in the cache with a number past the end, so a cached header
    // must not be counted forward from.
    if (cachedLine_->next == dot && !doc.IsHeader(cachedLine_)) {
      Remember(dot, cachedNumber_ + 1);
      return cachedNumber_;
    }
    if (cachedLine_->previous == dot && cachedNumber_ > 1) {
      Remember(dot, cachedNumber_ - 1);
      return cachedNumber_;
    }
  }
  Remember(dot, doc.LineNumberOf(dot));
  return cachedNumber_;
}

// A tab moves to the next multiple of the tab width: with width 8, a tab met at column 3 leads to
// (3 / 8 + 1) * 8 = 8. A width of 0 counts as 1, which avoids a division by zero.
std::uint32_t Editor::DisplayColumn(const TextLine& line, std::uint32_t offset) const {
  const std::uint32_t tab = tabWidth ? tabWidth : 1;
  const std::uint32_t end = std::min(offset, line.length);
  std::uint32_t column = 0;
  for (std::uint32_t i = 0; i < end; ++i) column = line.text[i] == '\t' ? (column / tab + 1) * tab : column + 1;
  return column;
}

// Finds the last offset whose column is not beyond the wanted one. For the text a, tab, b with
// width 8, column 5 falls inside the tab and gives offset 1, while column 8 gives offset 2. A
// column past the line end gives the line length.
std::uint32_t Editor::OffsetAtColumn(const TextLine& line, std::uint32_t column) const {
  const std::uint32_t tab = tabWidth ? tabWidth : 1;
  std::uint32_t offset = 0, col = 0;
  while (offset < line.length) {
    const std::uint32_t next = line.text[offset] == '\t' ? (col / tab + 1) * tab : col + 1;
    if (next > column) break;
    col = next;
    ++offset;
  }
  return offset;
}

std::uint32_t Editor::DotColumn() {
  const TextLine* line = view().dot.line();
  return line ? DisplayColumn(*line, view().dot.offset()) : 0;
}

void Editor::SetDot(TextLine* line, std::uint32_t offset) {
  view().dot.Set(line, std::min(offset, line ? line->length : 0));
  view().redraw |= kRedrawDotMoved;
}

void Editor::GoToLineColumn(std::uint32_t number, std::uint32_t column) {
  Document& doc = document();
  // Must come before the clamp, whose upper bound would be 0 and so below its lower bound in an
  // empty document.
  if (doc.Empty()) {
    SetDot(doc.header(), 0);
    return;
  }
  number = std::clamp<std::uint32_t>(number, 1, doc.lineCount());
  TextLine* line = doc.LineAt(number);
  SetDot(line, OffsetAtColumn(*line, column));
  // The number is known here, so the next DotLineNumber needs no search.
  Remember(line, number);
}

// Any change makes the function index and the autosaved state stale. When the document has several
// views, a change that reaches beyond the dot line is widened to a full redraw.
void Editor::MarkChanged(std::uint32_t kind) {
  Document& doc = document();
  doc.flags |= kDocModified;
  doc.flags &= ~(kDocFunctionIndexOk | kDocAutosaved);
  const std::uint32_t redraw = (doc.viewCount > 1 && kind != kRedrawDotLine) ? kRedrawAll : kind;
  for (auto& v : views_)
    if (&v->document() == &doc) v->redraw |= redraw;
}

TextLine* Editor::NewLine(std::uint32_t n) {
  TextLine* line = document().store().NewLine(n);
  if (!line) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return nullptr;
  }
  // The store's blocks can hold old bytes, so the n bytes that count as text are zeroed until the
  // caller fills them.
  std::memset(line->text, 0, n);
  line->length = n;
  return line;
}

void Editor::CallCharacterHook(Document& doc, TextLine* line, std::uint32_t offset, char c) {
  if (languageAwareness && doc.language && hooks.characterHook) hooks.characterHook(doc, line, offset, c);
}

bool Editor::Insert(std::uint32_t n, char c) {
  EditView& v = view();
  // Lines are kept whole, so a line takes characters at any offset; only the place after the
  // last line has no offset but 0.
  if (document().IsHeader(v.dot.line()) && v.dot.offset() != 0) {
    ShowInternalError(text_messages::kInsertBeyondLimit);
    return false;
  }
  return InsertBytes(std::string(n, c));
}

bool Editor::InsertBytes(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (bytes.size() > 0xFFFFFFF0u) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return false;
  }
  Document& doc = document();
  EditView& v = view();
  TextLine* line = v.dot.line();
  const auto n = static_cast<std::uint32_t>(bytes.size());
  if (doc.IsHeader(line)) {
    // At the end of the text: the bytes become a new last line.
    TextLine* fresh = NewLine(n);
    if (!fresh) return false;
    MarkChanged(kRedrawDotLine);
    std::memcpy(fresh->text, bytes.data(), n);
    doc.LinkBefore(fresh, doc.header());
    v.dot.Set(fresh, n);
    Remember(fresh, doc.lineCount());
    TellInserted(doc, doc.lineCount(), 1);
    // Hooks run once the line is linked and completely filled, so each call sees the final text
    // and not a half-copied one.
    for (std::uint32_t i = 0; i < n; ++i) CallCharacterHook(doc, fresh, i, bytes[i]);
    return true;
  }
  const std::uint32_t o = std::min(v.dot.offset(), line->length);
  // Written as a subtraction because length + n could wrap around in 32 bits. The last argument
  // keeps the whole old text if the line moves to a bigger block.
  if (line->length > 0xFFFFFFF0u - n || !doc.store().Reserve(line, line->length + n, line->length)) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return false;
  }
  MarkChanged(kRedrawDotLine);
  // The tail moves first, or the new bytes would overwrite it. Inserting cd at offset 2 of abef
  // first moves ef to offset 4, then fills offsets 2 and 3.
  std::memmove(line->text + o + n, line->text + o, line->length - o);
  std::memcpy(line->text + o, bytes.data(), n);
  line->length += n;
  doc.ShiftAnchors(line, o, n, /*inclusive=*/false);
  // Set explicitly, so the dot ends behind the new bytes whatever the anchor shift did with an
  // anchor at the insertion point.
  v.dot.SetOffset(o + n);
  for (std::uint32_t i = 0; i < n; ++i) CallCharacterHook(doc, line, o + i, bytes[i]);
  TellText(doc, line, o, 0, n);
  return true;
}

// Inserting a, line end, b becomes InsertBytes, SplitLine, InsertBytes. Empty pieces are fine,
// since InsertBytes accepts them. On failure the pieces already inserted stay in the document.
bool Editor::InsertText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    if (!InsertBytes(text.substr(0, nl))) return false;
    if (nl == std::string_view::npos) break;
    if (!SplitLine()) return false;
    text.remove_prefix(nl + 1);
  }
  return true;
}

// There are two ways to split. At offset 0 or on the header, an empty line goes in front and the
// dot line keeps its node, text and anchors; elsewhere the tail moves to a new node and the dot
// goes to its start.
bool Editor::SplitLine() {
  Document& doc = document();
  EditView& v = view();
  TextLine* line = v.dot.line();
  const std::uint32_t o = std::min(v.dot.offset(), line->length);
  if (doc.IsHeader(line) || o == 0) {
    // A new empty line before the dot line; everything on the dot line stays with it.
    const std::uint32_t number = DotLineNumber();
    TextLine* fresh = NewLine(0);
    if (!fresh) return false;
    MarkChanged(kRedrawAll);
    doc.LinkBefore(fresh, line);
    Remember(line, number + 1);
    TellInserted(doc, number, 1);
    // The null tail tells observers that nothing was cut off and the empty line came before this
    // one.
    TellSplit(doc, line, nullptr, 0);
    return true;
  }
  // The dot line keeps its head; a new line after it takes the tail.
  const std::uint32_t number = DotLineNumber();
  const std::uint32_t tailLength = line->length - o;
  TextLine* tail = NewLine(tailLength);
  if (!tail) return false;
  MarkChanged(kRedrawAll);
  std::memcpy(tail->text, line->text + o, tailLength);
  line->length = o;
  doc.LinkBefore(tail, line->next);
  // Anchors in the tail follow their characters: split at offset 6, an anchor at offset 9 lands at
  // offset 3 of the new line.
  doc.MoveAnchors(line, o, tail, -static_cast<std::int64_t>(o));
  // The cut may have separated the two characters of a comment delimiter. Offset o is at least 1
  // here, so o - 1 is a valid index.
  if (line->text[o - 1] == '/' || line->text[o - 1] == '*') doc.flags &= ~kDocCommentRegionsOk;
  v.dot.Set(tail, 0);
  Remember(tail, number + 1);
  TellInserted(doc, number + 1, 1);
  TellSplit(doc, line, tail, o);
  return true;
}

// Appends the next line's text to this line and frees the next node. If the header follows, an
// empty line is freed instead and a line with text is refused.
bool Editor::JoinWithNext(TextLine* line) {
  Document& doc = document();
  TextLine* next = line->next;
  if (doc.IsHeader(next)) {
    if (line->length != 0) return false;  // the last line keeps its text
    FreeLine(line);
    return true;
  }
  const std::uint32_t oldLength = line->length;
  const bool delimiter = oldLength && (line->text[oldLength - 1] == '*' || line->text[oldLength - 1] == '/');
  if (delimiter || !(doc.flags & kDocCSource)) doc.flags &= ~kDocCommentRegionsOk;
  if (next->length > 0xFFFFFFF0u - oldLength ||
      !doc.store().Reserve(line, oldLength + next->length, oldLength)) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
    return false;
  }
  // Both tests and the line number are taken before the anchors move and the node is unlinked,
  // because afterwards the old positions are gone. The number is looked up only if the cache or an
  // observer needs it.
  const bool dotOnLine = view().dot.line() == line;
  const bool dotOnNext = view().dot.line() == next;
  const bool tell = !doc.observers().empty();
  std::uint32_t number = 0;
  if (dotOnLine) number = DotLineNumber();
  else if (tell || dotOnNext) number = doc.LineNumberOf(line);
  MarkChanged(kRedrawAll);
  std::memcpy(line->text + oldLength, next->text, next->length);
  line->length += next->length;
  line->flags |= kLineRedraw;
  // With an old length of 5, an anchor at offset 2 of the next line becomes offset 7 here.
  doc.MoveAnchors(next, 0, line, oldLength);
  TellFreeing(doc, next);
  doc.Unlink(next);
  doc.store().FreeLine(next);
  if (dotOnLine || dotOnNext) Remember(line, number);
  if (tell) TellRemoved(doc, number + 1, 1);
  TellJoined(doc, line, oldLength);
  return true;
}

bool Editor::JoinLine() {
  TextLine* line = view().dot.line();
  if (document().IsHeader(line)) return false;
  return JoinWithNext(line);
}

// Null and the header are ignored. The number is found before unlinking, and 0 means there is no
// observer to tell.
void Editor::FreeLine(TextLine* line) {
  Document& doc = document();
  if (!line || doc.IsHeader(line)) return;
  const std::uint32_t number = doc.observers().empty() ? 0 : doc.LineNumberOf(line);
  MarkChanged(kRedrawAll);
  TellFreeing(doc, line);
  doc.DetachLineAnchors(line);
  // Remaining anchors go to the start of the following line, which may be the header. This needs
  // line->next, so it must happen before Unlink.
  doc.MoveAnchors(line, 0, line->next, kToStart);
  doc.Unlink(line);
  doc.store().FreeLine(line);
  if (number) TellRemoved(doc, number, 1);
}

// Counts a line end as one character. From offset 3 of hello, n = 4 takes lo, then the line end,
// then one character of the joined text. Reaching the end of the text early returns false, but
// what was deleted by then stays deleted.
bool Editor::Delete(std::uint64_t n, bool toKill) {
  Document& doc = document();
  EditView& v = view();
  while (n > 0) {
    // Read again in each round, since a join can free the dot line and move the dot to the header.
    TextLine* line = v.dot.line();
    if (doc.IsHeader(line)) return false;
    const std::uint32_t o = std::min(v.dot.offset(), line->length);
    if (o < line->length) {
      const auto k = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, line->length - o));
      MarkChanged(kRedrawDotLine);
      // Saved before the memmove below overwrites these bytes.
      if (toKill) kill_.Append(std::string_view(line->text + o, k));
      const char last = line->text[o + k - 1];
      std::memmove(line->text + o, line->text + o + k, line->length - o - k);
      line->length -= k;
      doc.ShiftAnchors(line, o, -static_cast<std::int64_t>(k), /*inclusive=*/false);
      CallCharacterHook(doc, line, o, last);
      TellText(doc, line, o, k, 0);
      n -= k;
      continue;
    }
    // At the line end: the line end is one character.
    if (doc.IsHeader(line->next) && line->length != 0) return false;
    if (!JoinWithNext(line)) return false;
    // Added only after the join succeeded, so the kill buffer never holds a line end that is still
    // in the document.
    if (toKill) kill_.Append('\n');
    --n;
  }
  return true;
}

void Editor::TellSplit(Document& doc, TextLine* head, TextLine* tail, std::uint32_t offset) {
  doc.Notify([&](DocumentObserver& o) { o.OnLineSplit(doc, head, tail, offset); });
}

void Editor::TellJoined(Document& doc, TextLine* line, std::uint32_t joinOffset) {
  doc.Notify([&](DocumentObserver& o) { o.OnLinesJoined(doc, line, joinOffset); });
}

// Called before the node is unlinked, so observers can still read its text and neighbours.
void Editor::TellFreeing(Document& doc, TextLine* line) {
  doc.Notify([&](DocumentObserver& o) { o.OnLineFreeing(doc, line); });
}

}  // namespace vexal
