// An editor with an undo log and the actions of the input layer as they record themselves:
// typing, Backspace, Delete, Enter with indentation, motions, Cut, Paste, replace-all.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "editor/text/editor.h"
#include "editor/undo/text_steps.h"
#include "editor/undo/undo_log.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::testing {

// Plays the part of the input layer: an editor over in-memory files plus an undo log, with helpers
// that make an edit and record it as a user action would. An action first sets the message with
// Message(), then usually has the log remember and record the state before the text changes, then
// edits. Details known only after the edit are noted last, and a deletion or motion that changed
// nothing takes its record back. Undo() and Message() both use the current view's window token, so
// switching views switches whose records are written and undone.
class UndoFixture : public ::testing::Test {
 protected:
  UndoFixture() : editor(fs, prompt, clock) {}

  // Opens a file in a new view, current, whose window token is `window`.
  Document& Open(const std::string& path, const std::string& bytes, std::uintptr_t window = 1) {
    fs.Put(path, bytes);
    Document* doc = editor.FindDocument(path, true);
    EditView& view = editor.NewView(*doc);
    view.window = window;
    editor.MakeViewCurrent(view);
    editor.ReadFile(*doc, path);
    return *doc;
  }
  std::uintptr_t Window() { return editor.view().window; }
  void Message(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra = 1) {
    log.SetMessage({Window(), code, parameter, extra});
  }
  void Dot(std::uint32_t line, std::uint32_t offset) { editor.SetDot(editor.document().LineAt(line), offset); }
  std::pair<std::uint32_t, std::uint32_t> DotAt() { return {editor.DotLineNumber(), editor.view().dot.offset()}; }
  std::string Text() { return editor.document().Text(); }
  // The text with its line count: an empty line and no line at all differ.
  std::string Lines() { return editor.document().Text() + "|" + std::to_string(editor.document().lineCount()); }
  UndoOutcome Undo() { return log.Undo(editor, Window()); }

  // ---- actions ----
  void Type(const std::string& s) {
    for (char c : s) {
      // The cast keeps bytes above 127 from turning into huge codes by sign extension.
      Message(kUndoChar, static_cast<unsigned char>(c));
      log.RememberAndRecord(editor);
      editor.Insert(1, c);
    }
  }
  void Overtype(char c) {
    Message(kUndoChar, static_cast<unsigned char>(c));
    log.RememberPosition(editor);
    // The character has to be read before Delete() removes it, and there must be one: the dot may
    // not stand at the line end.
    log.RecordOverwritten(editor, editor.view().dot.line()->text[editor.view().dot.offset()]);
    editor.Delete(1, false);
    log.Record(editor);
    editor.Insert(1, c);
  }
  void Backspace(std::uint32_t repeat) {
    Message(kUndoChar, kCharBackspace, repeat);
    log.RememberAndRecord(editor);
    const std::string before = Lines();
    DeleteBackward(editor, repeat);
    if (Lines() == before) log.TakeBack();  // nothing happened (a delete cut short still counts)
  }
  void DeleteKey(std::uint32_t repeat) {
    Message(kUndoKeyDown, kKeyDelete, repeat);
    log.RememberAndRecord(editor);
    const std::string before = Lines();
    editor.Delete(repeat, false);
    if (Lines() == before) log.TakeBack();
  }
  // Enter copying the blanks that lead the line.
  void Enter() {
    Message(kUndoChar, kCharEnter);
    log.RememberAndRecord(editor);
    std::string_view line = editor.view().dot.line()->View();
    // A line of nothing but blanks is copied whole. The copy is made before SplitLine() changes
    // the line that the view refers to.
    const std::string indent(line.substr(0, line.find_first_not_of(" \t") == std::string_view::npos
                                                ? line.size()
                                                : line.find_first_not_of(" \t")));
    editor.SplitLine();
    editor.InsertText(indent);
    log.NoteAutoIndent(static_cast<std::uint32_t>(indent.size()));
  }
  // "}" taking `outdent` blanks away from the start of the line.
  void CloseBrace(std::uint32_t outdent) {
    Message(kUndoChar, '}');
    log.RememberAndRecord(editor);
    TextLine* line = editor.view().dot.line();
    const std::string removed(line->View().substr(0, outdent));
    const std::uint32_t offset = editor.view().dot.offset();
    editor.SetDot(line, 0);
    editor.Delete(outdent, false);
    // The dot keeps its place in the text after the blanks go: offset 8 less 4 is 4. The offset
    // must be at least `outdent`, or the unsigned difference wraps.
    editor.SetDot(line, offset - outdent);
    editor.Insert(1, '}');
    log.NoteOutdent(removed, 0);
  }
  void Key(std::uint32_t key, std::uint32_t repeat = 1) {
    Message(kUndoKeyDown, key, repeat);
    log.RememberAndRecord(editor);
    std::int64_t moved = 0;
    // Widened before the minus sign, since negating an unsigned 32-bit count would wrap to a large
    // positive one.
    if (key == kKeyLeft) moved = MoveDot(editor, -static_cast<std::int64_t>(repeat));
    else if (key == kKeyRight) moved = MoveDot(editor, repeat);
    else if (key == kKeyDown) moved = MoveDot(editor, editor.view().dot.line()->length + 1);
    // A motion cut short reports a nonzero count and keeps its record; a key not handled above
    // leaves 0 and loses it.
    if (moved == 0) log.TakeBack();
  }
  void Cut() {
    Message(kUndoCommand, kCommandCut);
    log.RememberAndRecord(editor);
    editor.KillRegion();
  }
  void Paste() {
    Message(kUndoCommand, kCommandPaste);
    log.RememberAndRecord(editor);
    // The length is known only once Paste() has run, so it is added to the record already made.
    log.NotePasted(static_cast<std::uint32_t>(editor.Paste()));
  }
  // Replaces every `find` by `by`, recording each replacement.
  int ReplaceAll(const std::string& find, const std::string& by, bool pattern) {
    Message(kUndoCommand, 1000);
    int index = 0;
    Document& doc = editor.document();
    std::uint32_t number = 1;
    // `number` follows `l`, which holds only while `by` contains no line end.
    for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next, ++number) {
      std::size_t at = 0;
      while ((at = l->View().find(find, at)) != std::string_view::npos) {
        editor.SetDot(l, static_cast<std::uint32_t>(at));
        editor.Delete(find.size(), false);
        editor.InsertText(by);
        UndoPosition p{number, 0, static_cast<std::uint32_t>(at)};
        log.RecordReplacement(editor, pattern, static_cast<std::uint32_t>(index++), p, find, by);
        // Skips the inserted text, so "int" replaced by "long int" is not found again inside its
        // own replacement.
        at += by.size();
      }
    }
    if (pattern) log.RecordPatternEnd(editor);
    return index;
  }

  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  // Declared after the three objects it is built from, as members are constructed in declaration
  // order.
  Editor editor;
  UndoLog log;
};

}  // namespace vexal::testing
