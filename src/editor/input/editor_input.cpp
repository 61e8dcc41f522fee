// Typing, keys, motions and selection commands on the current view.
#include "editor/input/editor_input.h"

#include <algorithm>

#include "base/key_codes.h"
#include "base/resource_ids.h"
#include "editor/input/c_indent.h"
#include "editor/input/words.h"
#include "editor/text/editor.h"
#include "editor/view/brace_levels.h"
#include "editor/view/scroll.h"
#include "base/message_table.h"

namespace vexal {

namespace {

// An empty line counts as blank too.
bool OnlyBlanks(const TextLine& line) {
  for (std::uint32_t i = 0; i < line.length; ++i)
    if (line.text[i] != ' ' && line.text[i] != '\t') return false;
  return true;
}

}  // namespace

InputPosition EditorInput::Position() {
  return {ed_.DotLineNumber(), ed_.DotColumn(), ed_.view().dot.offset()};
}

// The mode is a bit in the view's redraw field, so each view has its own; the Insert key flips it.
bool EditorInput::Overwriting() const { return (ed_.view().redraw & kOverwriteMode) != 0; }

// The selection start is held twice, in the view's mark and in the document's savedMark, and both
// must go together. A full redraw is asked for only when the view had a mark.
void EditorInput::DropSelection() {
  EditView& v = ed_.view();
  if (v.mark.IsSet()) {
    v.mark.Clear();
    v.redraw |= kRedrawAll;
  }
  ed_.document().savedMark.Clear();
}

// An existing mark is kept, so repeated selection commands extend from the point where the first
// one began.
void EditorInput::Anchor() {
  EditView& v = ed_.view();
  if (v.mark.IsSet()) return;
  v.mark.Set(v.dot.line(), v.dot.offset());
  ed_.document().savedMark.Set(&ed_.document(), v.dot.line(), v.dot.offset());
}

// Call this before KillRegion: the position to remember is the one before the text goes.
void EditorInput::RecordCut() {
  rec_.SetMessage(kInputCommand, 1111, 0);
  rec_.RememberPosition();
  rec_.Record();
}

// ---- typing ----

void EditorInput::Character(unsigned char c, std::uint32_t repeat, bool ctrl) {
  EditView& v = ed_.view();
  const std::uint32_t n = std::max<std::uint32_t>(repeat, 1);
  // With a selection, Esc only drops it, and any other character typed without Ctrl replaces it.
  // Backspace is finished once the region is cut; going on would delete one more character.
  if (v.HasMark()) {
    if (c == 27) {
      DropSelection();
      return;
    }
    if (!ctrl) {
      RecordCut();
      ed_.KillRegion();
      DropSelection();
      thisFlags |= kCommandKilled;
      if (c == 8) return;
    }
  }
  // Ctrl with a letter arrives as 1 to 26 and plays the macro of that letter: 3 gives 'c'. The
  // test comes before the switch, so Ctrl with code 8, 9 or 13 plays a macro too.
  if (ctrl && c >= 1 && c <= 26) {
    PlayMacro(static_cast<char>('a' + c - 1));
    return;
  }
  SetMessage(kInputChar, c, n);
  rec_.RememberPosition();
  Document& doc = ed_.document();
  switch (c) {
    case '\r': {
      if (Overwriting()) rec_.RecordOverwritten('\r');
      NewLine(n);
      break;
    }
    case '\t':
      ed_.Insert(n, '\t');
      rec_.Record();
      break;
    case '\b': {
      // The record is made before the dot moves and taken back if it could not move. Only the
      // characters stepped over are deleted: with a repeat of 5 and two characters before the dot,
      // two go.
      rec_.Record();
      std::uint32_t moved = 0;
      while (moved < n && StepDot(ed_, -1)) ++moved;
      if (moved == 0) rec_.TakeBack();
      else ed_.Delete(moved, false);
      break;
    }
    default:
      if (c < 32) return;
      // Cleared for each character, so the note below can only describe an outdent made by this
      // one.
      outdent_ = {};
      TypeCharacter(static_cast<char>(c), n);
      rec_.Record();
      if (c == '}' && (doc.flags & kDocCSource) && outdent_.happened)
        rec_.NoteOutdent(outdent_.removed, outdent_.offset);
      break;
  }
}

void EditorInput::TypeCharacter(char c, std::uint32_t n) {
  Document& doc = ed_.document();
  EditView& v = ed_.view();
  TextLine* line = v.dot.line();
  if (Overwriting()) {
    const std::uint32_t tab = std::max<std::uint32_t>(ed_.tabWidth, 1);
    // Makes room for n characters but stops at the line's end, so overwriting never eats the line
    // break. Each character is handed to the recorder before it is deleted, since it cannot be
    // read afterwards.
    for (std::uint32_t i = 0; i < n; ++i) {
      line = v.dot.line();
      if (doc.IsHeader(line) || v.dot.offset() >= line->length) break;
      const char under = line->text[v.dot.offset()];
      // A tab that still spans more than this column stays; the character goes in front.
      if (under == '\t' && ed_.DotColumn() % tab != tab - 1) break;
      rec_.RecordOverwritten(under);
      ed_.Delete(1, false);
    }
  }
  line = v.dot.line();
  // A closing brace typed on a line of nothing but blanks moves back one tab width. With width 4,
  // two tabs and the dot at column 8, the offset of column 4 is 1, so the second tab is removed.
  // The removed text is copied before the deletion, for the recorder's note.
  if (c == '}' && (doc.flags & kDocCSource) && autoIndent && !doc.IsHeader(line) && OnlyBlanks(*line)) {
    const std::uint32_t tab = std::max<std::uint32_t>(ed_.tabWidth, 1);
    const std::uint32_t column = ed_.DotColumn();
    if (column >= tab) {
      const std::uint32_t offset = ed_.OffsetAtColumn(*line, column - tab);
      outdent_.happened = true;
      outdent_.removed.assign(line->text + offset, line->length - offset);
      outdent_.offset = offset;
      ed_.SetDot(line, offset);
      ed_.Delete(line->length - offset, false);
    }
  }
  ed_.Insert(n, c);
}

// Empty lines are skipped upwards, so a new line after a gap takes the indentation of the text
// above it. A line holding only blanks is not empty and counts with its own width. With no such
// line the result is 0.
std::uint32_t EditorInput::IndentOfDotLine() {
  Document& doc = ed_.document();
  TextLine* line = ed_.view().dot.line();
  if (doc.IsHeader(line)) line = line->previous;
  while (!doc.IsHeader(line) && line->length == 0) line = line->previous;
  return doc.IsHeader(line) ? 0 : IndentWidth(line->View(), ed_.tabWidth);
}

void EditorInput::NewLine(std::uint32_t n) {
  Document& doc = ed_.document();
  EditView& v = ed_.view();
  // When overwriting, Enter goes to the start of the next line without changing the text. On the
  // last line there is none to go to, so the line is split as usual.
  if (Overwriting()) {
    TextLine* line = v.dot.line();
    if (!doc.IsHeader(line) && !doc.IsHeader(line->next)) {
      ed_.SetDot(line->next, 0);
      rec_.Record();
      return;
    }
  }
  // Several line breaks at once get no indentation and form one record.
  if (!autoIndent || n != 1) {
    for (std::uint32_t i = 0; i < n; ++i) ed_.SplitLine();
    rec_.Record();
    return;
  }
  const std::uint32_t tab = std::max<std::uint32_t>(ed_.tabWidth, 1);
  // Measured before the split, which can cut the dot line inside its indentation. The type is
  // signed because the C step may take the column below zero.
  std::int64_t column = IndentOfDotLine();
  if (!ed_.SplitLine()) return;
  TextLine* fresh = v.dot.line();
  // Text after the dot moves to the new line with any blanks it had, so only the missing width is
  // added.
  const std::uint32_t existing = doc.IsHeader(fresh) ? 0 : IndentWidth(fresh->View(), ed_.tabWidth);
  if (doc.flags & kDocCSource) {
    TextLine* completed = fresh->previous;
    TextLine* before = doc.IsHeader(completed) ? completed : completed->previous;
    const std::string_view c = doc.IsHeader(completed) ? std::string_view() : completed->View();
    const std::string_view b = doc.IsHeader(before) ? std::string_view() : before->View();
    // The line just finished and the one above it decide the step; a header stands for no line and
    // is passed as empty text.
    column += static_cast<std::int64_t>(CIndentStep(c, b)) * tab;
  }
  const std::int64_t add = column - existing;
  std::uint32_t inserted = 0;
  // For a wanted column of 8 and 2 existing blanks at tab width 4, 6 columns are added as one tab
  // and two blanks, so inserted is 3: it counts characters, not columns. When the line is already
  // deep enough nothing is removed.
  if (add > 0) {
    const auto tabs = static_cast<std::uint32_t>(add / tab), blanks = static_cast<std::uint32_t>(add % tab);
    if (tabs) ed_.Insert(tabs, '\t');
    if (blanks) ed_.Insert(blanks, ' ');
    inserted = tabs + blanks;
  }
  rec_.Record();
  rec_.NoteAutoIndent(inserted);
}

bool EditorInput::PlayMacro(char letter) {
  if (!macros) return false;
  const MacroEntry* macro = nullptr;
  for (const MacroEntry& m : *macros)
    if (!m.code.empty() && (m.code[0] | 0x20) == letter) {
      macro = &m;
      break;
    }
  if (!macro || macro->text.empty()) return false;
  DropSelection();
  const InputPosition start = Position();
  // The macro's characters are typed as keys would type them, but recorded as one insertion.
  InputRecorder silent;
  // A second input object types into the same editor but records into silent, so the single
  // characters leave no entries in rec_. It needs the auto-indent setting copied to behave as
  // typing does here.
  EditorInput typist(ed_, silent);
  typist.autoIndent = autoIndent;
  for (const char ch : macro->text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    // Other bytes below 32 are skipped, so a carriage return before a line feed does not add a
    // second line.
    if (b == 10) typist.NewLine(1);
    else if (b == 9) ed_.Insert(1, '\t');
    else if (b >= 32) typist.TypeCharacter(ch, 1);
  }
  // The characters now between the start and the dot: what undo takes away again.
  Document& doc = ed_.document();
  TextLine* line = doc.LineAt(start.line);
  std::uint64_t length = 0;
  std::uint32_t from = start.offset;
  TextLine* dotLine = ed_.view().dot.line();
  // Counts each line's rest plus one for its line break. Starting at offset 3 of a line now 5 long
  // and ending at offset 2 of the next gives 2 + 1 + 2 = 5. The min guards against a start line
  // that an outdent has made shorter than the start offset.
  while (!doc.IsHeader(line) && line != dotLine) {
    length += line->length - std::min(from, line->length) + 1;
    from = 0;
    line = line->next;
  }
  length += ed_.view().dot.offset() >= from ? ed_.view().dot.offset() - from : 0;
  rec_.SetMessage(kInputCommand, 1400, static_cast<std::uint32_t>(length));
  rec_.RecordInsertion(start, static_cast<std::uint32_t>(length));
  // The dot returns to the start and steps from there, so a macro can leave it inside its own
  // text.
  ed_.GoToLineColumn(start.line, start.column);
  StepDot(ed_, macro->position);
  return true;
}

// ---- keys ----

KeyOutcome EditorInput::Key(int key, std::uint32_t repeat, bool ctrl) {
  EditView& v = ed_.view();
  Document& doc = ed_.document();
  const std::uint32_t n = std::max<std::uint32_t>(repeat, 1);
  // Flags gathered during this key become lastFlags at the end, which tells the next key whether
  // it continues a vertical run.
  thisFlags = 0;
  SetMessage(kInputKeyDown, static_cast<std::uint32_t>(key), n);
  switch (key) {
    case kVkEsc:
      // Leaves at once, so the selection and lastFlags stay as they were.
      return KeyOutcome::Completion;
    case kVkPageUp:
    case kVkPageDown:
      DropSelection();
      rec_.RememberPosition();
      rec_.Record();
      // The record has to hold the position before the scroll, so it is made first and withdrawn
      // when the view could not move.
      if (!Page(key == kVkPageUp ? -1 : 1, n)) rec_.TakeBack();
      break;
    case kVkEnd: {
      TextLine* line = v.dot.line();
      rec_.RememberPosition();
      rec_.Record();
      if (doc.IsHeader(line) || v.dot.offset() >= line->length) {
        rec_.TakeBack();
      } else {
        DropSelection();
        ed_.SetDot(line, line->length);
      }
      break;
    }
    case kVkHome: {
      TextLine* line = v.dot.line();
      if (doc.IsHeader(line) || v.dot.offset() == 0) break;
      rec_.RememberPosition();
      rec_.Record();
      DropSelection();
      std::uint32_t first = 0;
      while (first < line->length && static_cast<unsigned char>(line->text[first]) < 33) ++first;
      // Goes to the first non-blank character, or to offset 0 when already at or before it. With
      // four leading blanks, offset 7 leads to 4, and 4 leads to 0.
      ed_.SetDot(line, first < v.dot.offset() ? first : 0);
      break;
    }
    case kVkLeft:
      rec_.RememberPosition();
      rec_.Record();
      if (!v.HasMark()) {
        const InputPosition before = Position();
        StepDot(ed_, -static_cast<std::int64_t>(n));
        const InputPosition after = Position();
        if (before.line == after.line && before.offset == after.offset) rec_.TakeBack();
      } else {
        // With a selection, Left goes to where it began instead of moving by characters.
        ed_.SetDot(v.mark.line(), v.mark.offset());
        DropSelection();
      }
      break;
    case kVkRight: {
      rec_.RememberPosition();
      rec_.Record();
      const InputPosition before = Position();
      StepDot(ed_, n);
      const InputPosition after = Position();
      if (before.line == after.line && before.offset == after.offset) rec_.TakeBack();
      DropSelection();
      break;
    }
    case kVkUp:
    case kVkDown:
      DropSelection();
      if (ctrl) {
        ScrollView(ed_, key == kVkUp ? kScrollLineUp : kScrollLineDown, 1);
      } else {
        LineMotion(key == kVkUp ? -1 : 1);
      }
      break;
    case kVkInsert:
      v.redraw ^= kOverwriteMode;
      break;
    case kVkDelete:
      if (!v.HasMark()) {
        TextLine* line = v.dot.line();
        // Nothing follows the dot on the header or at the end of the last line. At the end of an
        // earlier line the deletion goes ahead.
        const bool atEnd = doc.IsHeader(line) || (v.dot.offset() >= line->length && doc.IsHeader(line->next));
        if (atEnd) break;
        rec_.RememberPosition();
        rec_.Record();
        ed_.Delete(n, false);
      } else {
        RecordCut();
        ed_.KillRegion();
        DropSelection();
      }
      break;
    default:
      return KeyOutcome::NotMine;
  }
  // Reached by the handled keys except Esc, so each of them ends with no selection, even where its
  // case dropped none.
  lastFlags = thisFlags;
  DropSelection();
  return KeyOutcome::Done;
}

bool EditorInput::LineMotion(int direction) {
  Document& doc = ed_.document();
  EditView& v = ed_.view();
  TextLine* line = v.dot.line();
  if (!line) return false;
  TextLine* target = nullptr;
  if (direction < 0) {
    // The header follows the last line, so moving up from it lands on the last line. Moving down
    // stops at the last line and never enters the header.
    if (doc.IsHeader(line)) target = doc.Empty() ? nullptr : doc.last();
    else if (!doc.IsHeader(line->previous)) target = line->previous;
  } else if (!doc.IsHeader(line) && !doc.IsHeader(line->next)) {
    target = line->next;
  }
  if (!target) return false;
  rec_.RememberPosition();
  if (!(lastFlags & kCommandVertical)) goalColumn = ed_.DotColumn();
  ed_.SetDot(target, ed_.OffsetAtColumn(*target, goalColumn));
  thisFlags |= kCommandVertical;
  rec_.Record();
  return true;
}

bool EditorInput::Page(int direction, std::uint32_t count) {
  return ScrollView(ed_, direction < 0 ? kScrollPageUp : kScrollPageDown, count);
}

void EditorInput::GoToLine(std::uint32_t number) {
  DropSelection();
  ed_.GoToLineColumn(std::max<std::uint32_t>(number, 1), 0);
}

void EditorInput::SelectWord() {
  EditView& v = ed_.view();
  auto w = WordAtDot(ed_);
  if (!w) return;
  TextLine* line = v.dot.line();
  // The mark goes to the word's start and the dot to its end, with savedMark kept equal to the
  // mark.
  v.mark.Set(line, w->start);
  ed_.document().savedMark.Set(&ed_.document(), line, w->start);
  ed_.SetDot(line, w->end);
  v.redraw |= kRedrawAll;
}

bool EditorInput::Command(int command) {
  Document& doc = ed_.document();
  EditView& v = ed_.view();
  SetMessage(kInputCommand, static_cast<std::uint32_t>(command), 0);
  auto samePlace = [&](const InputPosition& a) {
    const InputPosition b = Position();
    return a.line == b.line && a.offset == b.offset;
  };
  switch (command) {
    case IDM_SELECT_CHAR_RIGHT:
    case IDM_SELECT_CHAR_LEFT: {
      Anchor();
      rec_.RememberPosition();
      const InputPosition before = Position();
      StepDot(ed_, command == IDM_SELECT_CHAR_RIGHT ? 1 : -1);
      if (samePlace(before)) return true;
      // Coming back to the mark leaves nothing selected, so the mark is dropped and no record is
      // made.
      if (v.dot.line() == v.mark.line() && v.dot.offset() == v.mark.offset()) {
        DropSelection();
        return true;
      }
      rec_.Record();
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_SELECT_LINE_DOWN:
    case IDM_SELECT_LINE_UP: {
      Anchor();
      // Makes LineMotion take the goal column from the dot's present column.
      lastFlags = 0;
      if (LineMotion(command == IDM_SELECT_LINE_DOWN ? 1 : -1)) {
        SetMessage(kInputCommand, static_cast<std::uint32_t>(command), 0);
        rec_.TakeBack();
        rec_.Record();
      }
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_SELECT_TO_LINE_END:
    case IDM_SELECT_TO_LINE_START: {
      TextLine* line = v.dot.line();
      if (doc.IsHeader(line)) return true;
      if (command == IDM_SELECT_TO_LINE_END ? v.dot.offset() >= line->length : v.dot.offset() == 0) return true;
      Anchor();
      rec_.RememberPosition();
      ed_.SetDot(line, command == IDM_SELECT_TO_LINE_END ? line->length : 0);
      rec_.Record();
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_GOTO_TOP:
    case IDM_GOTO_END:
    case IDM_SELECT_TO_TOP:
    case IDM_SELECT_TO_END: {
      const bool select = command == IDM_SELECT_TO_TOP || command == IDM_SELECT_TO_END;
      const bool toStart = command == IDM_GOTO_TOP || command == IDM_SELECT_TO_TOP;
      if (select) Anchor();
      else DropSelection();
      rec_.RememberPosition();
      const InputPosition before = Position();
      if (doc.Empty()) return true;
      if (toStart) ed_.SetDot(doc.first(), 0);
      else ed_.SetDot(doc.last(), doc.last()->length);
      // Recorded only if the dot moved, so a repeated jump to the same end adds no entry.
      if (!samePlace(before)) rec_.Record();
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_SELECT_PAGE_UP:
    case IDM_SELECT_PAGE_DOWN: {
      // If the page does not move, a mark set just now is withdrawn, while a selection that was
      // there before is kept.
      const bool had = v.HasMark();
      Anchor();
      rec_.RememberPosition();
      if (Page(command == IDM_SELECT_PAGE_UP ? -1 : 1, 1)) {
        rec_.Record();
      } else if (!had) {
        v.mark.Clear();
        doc.savedMark.Clear();
      }
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_WORD_RIGHT:
    case IDM_WORD_LEFT:
    case IDM_WORD_RIGHT_JUMP:
    case IDM_WORD_LEFT_JUMP:
    case IDM_SELECT_WORD_RIGHT:
    case IDM_SELECT_WORD_LEFT: {
      const bool select = command == IDM_SELECT_WORD_RIGHT || command == IDM_SELECT_WORD_LEFT;
      if (select) Anchor();
      rec_.RememberPosition();
      const bool forward = command == IDM_WORD_RIGHT || command == IDM_WORD_RIGHT_JUMP || command == IDM_SELECT_WORD_RIGHT;
      const bool moved = forward ? NextWord(ed_) : PreviousWord(ed_);
      // The plain word moves leave no record; the jump and selection variants do, provided the dot
      // moved.
      if (moved && command != IDM_WORD_RIGHT && command != IDM_WORD_LEFT) rec_.Record();
      if (select) v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_SCROLL_DOWN_SELECT:
      ScrollView(ed_, kScrollLineDown, 1);
      Anchor();
      return true;
    case IDM_EDIT_RECENTER: {
      rec_.RememberPosition();
      rec_.Record();
      TextLine* top = v.dot.line();
      if (doc.IsHeader(top)) top = doc.Empty() ? top : doc.last();
      // Walks up half the view's height from the dot's line, 12 lines for 25 rows, and stops at
      // the first line of the text.
      for (std::int32_t i = 0; i < v.rows / 2 && !doc.IsHeader(top->previous); ++i) top = top->previous;
      v.top.Set(&doc, top, 0);
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_EDIT_MARK_BLOCK: {
      // Selects whole lines, from the one with the opening of the innermost pair around the dot to
      // the one with its end. Outside any pair nothing changes.
      const std::vector<BracePair> pairs = AnalyseBraces(doc);
      auto inner = InnermostPair(pairs, ed_.DotLineNumber());
      if (!inner) return true;
      TextLine* first = doc.LineAt(pairs[*inner].first);
      TextLine* last = doc.LineAt(pairs[*inner].last);
      if (doc.IsHeader(first) || doc.IsHeader(last)) return true;
      v.mark.Set(first, 0);
      doc.savedMark.Set(&doc, first, 0);
      ed_.SetDot(last, last->length);
      v.redraw |= kRedrawAll;
      return true;
    }
    case IDM_EDIT_SPACES_TO_TABS:
    case IDM_EDIT_TABS_TO_SPACES:
      ConvertIndentation(ed_, command == IDM_EDIT_SPACES_TO_TABS);
      return true;
    default:
      return false;
  }
}

// ---- spaces and tabs ----

void ConvertIndentation(Editor& ed, bool toTabs) {
  Document& doc = ed.document();
  if (doc.Empty()) return;
  const std::uint32_t tab = std::max<std::uint32_t>(ed.tabWidth, 1);
  // The dot is kept as line and column, not as an offset: the conversion changes how many
  // characters the indentation has but not its width.
  const std::uint32_t number = ed.DotLineNumber(), column = ed.DotColumn();
  bool changed = false;
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    const std::uint32_t run = IndentLength(line->View());
    if (run == 0) continue;
    const std::string_view head = line->View().substr(0, run);
    const bool hasTab = head.find('\t') != std::string_view::npos;
    const bool hasBlank = head.find(' ') != std::string_view::npos;
    const std::uint32_t width = IndentWidth(head, tab);
    std::uint32_t tabs = 0, blanks = width;
    if (toTabs) {
      // Lines indented by tabs alone, or by fewer blanks than one tab, have nothing to convert.
      // Otherwise, at width 4, six blanks become one tab and two blanks.
      if (!hasBlank || (!hasTab && width < tab)) continue;
      tabs = width / tab;
      blanks = width % tab;
    } else if (!hasTab) {
      continue;
    }
    ed.SetDot(line, 0);
    ed.Delete(run, false);
    if (tabs) ed.Insert(tabs, '\t');
    if (blanks) ed.Insert(blanks, ' ');
    changed = true;
  }
  // Lines are edited one by one but the change is reported once, and not at all if no line was
  // rewritten.
  if (changed) {
    ed.MarkChanged(4);
    doc.flags &= ~(kDocCommentRegionsOk | kDocFunctionIndexOk);
  }
  ed.GoToLineColumn(number, column);
}

}  // namespace vexal
