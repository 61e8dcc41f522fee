// An editor over in-memory files with a view screen, the built-in languages, and helpers to
// load a text, place the dot and update the screen.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/language/language.h"
#include "editor/text/editor.h"
#include "editor/view/view_screen.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::testing {

class ViewFixture : public ::testing::Test {
 protected:
  ViewFixture() : editor(fs, prompt, clock), screen(60) {
    ctx.metrics = FontMetrics::Fixed(8, 16);
    ctx.clientWidth = 8 * 80;
    ctx.style.keyword = 0x0000FF;
    ctx.style.comment = 0x00FF00;
  }

  // Opens `path` holding `bytes` in a new view of `rows` rows that becomes current; the
  // language follows the extension.
  Document& Open(const std::string& path, const std::string& bytes, int rows = 10) {
    fs.Put(path, bytes);
    Document* doc = editor.FindDocument(path, true);
    EditView& view = editor.NewView(*doc);
    view.rows = rows;
    editor.MakeViewCurrent(view);
    editor.ReadFile(*doc, path);
    ctx.language = languages.ForFileName(path);
    if (ctx.language && ctx.language->code == kLangCodeC) doc->flags |= kDocCSource;
    return *doc;
  }
  void Dot(std::uint32_t line, std::uint32_t offset) {
    editor.SetDot(editor.document().LineAt(line), offset);
  }
  UpdateResult Update() { return screen.Update(editor, ctx); }
  const ScreenRow& Row(int i) { return screen.rows()[static_cast<std::size_t>(i)]; }
  std::string RowText(int i) { return Row(i).text; }
  void ClearRowFlags() {
    for (ScreenRow& r : screen.rows()) r.flags = 0;
  }
  int RepaintCount() {
    int n = 0;
    for (int i = 0; i < screen.shownRows(); ++i) n += (Row(i).flags & kRowRepaint) ? 1 : 0;
    return n;
  }
  // The colour of a display column of a row as painted.
  Colour ColourAt(int row, std::uint32_t column) {
    for (const RowPiece& p : screen.PiecesOf(Row(row), editor.view().horizontalOffset, ctx))
      if (column >= p.begin && column < p.end) return p.colour;
    return 0xFFFFFFFF;
  }

  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor;
  LanguageList languages;
  ViewContext ctx;
  ViewScreen screen;
};

}  // namespace vexal::testing
