// An editor with one or more documents in views, the program's search state fresh for each
// test, and helpers to read the selection.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "editor/search/search_session.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::testing {

// Gives search tests an editor on an in-memory file system, with helpers that open a text, place
// the dot, search and report the selection as a short string. Open makes the new view current, and
// the other helpers act on whichever view is current, so it comes first.
class SearchFixture : public ::testing::Test {
 protected:
  SearchFixture() : editor(fs, prompt, clock) {}

  EditView& Open(const std::string& path, const std::string& bytes, std::uintptr_t window = 1) {
    fs.Put(path, bytes);
    Document* doc = editor.FindDocument(path, true);
    EditView& view = editor.NewView(*doc);
    view.window = window;
    editor.MakeViewCurrent(view);
    editor.ReadFile(*doc, path);
    editor.SetDot(doc->first(), 0);
    return view;
  }
  void Dot(std::uint32_t line, std::uint32_t offset) {
    // A mark left by an earlier search would still count as a selection.
    editor.view().mark.Clear();
    editor.SetDot(editor.document().LineAt(line), offset);
  }
  // "line:offset+length" of the selection (mark to dot), or "none".
  std::string Selection() {
    EditView& v = editor.view();
    if (!v.HasMark()) return "none";
    Document& d = v.document();
    // The length is the difference of two offsets, so mark and dot must be on one line with the
    // mark first.
    return std::to_string(d.LineNumberOf(v.mark.line())) + ":" + std::to_string(v.mark.offset()) + "+" +
           std::to_string(v.dot.offset() - v.mark.offset());
  }
  std::string Find(const std::string& text, std::uint16_t flags, bool backwards = false) {
    session.text = text;
    session.flags = flags;
    auto r = session.FindInView(editor, backwards);
    if (r == search::FindResult::NotFound) return "not found";
    // A malformed pattern yields the compiler's message in place of a position.
    if (r == search::FindResult::Malformed) return session.error();
    return Selection();
  }
  std::string Text() { return editor.document().Text(); }

  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  // Built from references to the three members above, which therefore have to be declared before
  // it.
  Editor editor;
  UndoLog log;
  search::SearchSession session;
};

}  // namespace vexal::testing
