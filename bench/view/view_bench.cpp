// The view and undo under load: typing into the middle of a document of a million lines and
// paging through it, natively through the row builder (no window), and undoing replace-all
// groups of growing size. Prints its figures.
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/language/language.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "editor/view/scroll.h"
#include "editor/view/view_screen.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

using namespace vexal;

namespace {

using Clock = std::chrono::steady_clock;
// Times edits, screen updates and undo on generated C text held in a memory file system, so disk
// speed does not enter the figures. Bench ties an editor, a view and a ViewScreen together, and
// Open must run first because it loads the text and fills the context that each Update takes.
// TypingAndPaging runs its phases one after another on the same document, so each starts from the
// text and position the last one left. UndoGroup builds a fresh Bench and its own log for each
// size, and times only the undo.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The kind of a line follows from its index modulo 8, and callers rely on that cycle to pick lines
// and to know how many "return" words there are.
std::string CSource(int lines) {
  std::string s;
  s.reserve(static_cast<std::size_t>(lines) * 32);
  for (int i = 0; i < lines; ++i) {
    switch (i % 8) {
      case 0: s += "/* block " + std::to_string(i) + "\n"; break;
      case 1: s += "   still a comment */\n"; break;
      case 2: s += "int f" + std::to_string(i) + "(int a)\n"; break;
      case 3: s += "{\n"; break;
      case 4: s += "\tif (a > 1) return a * 2; // twice\n"; break;
      case 5: s += "\tprintf(\"%d\\n\", a);\n"; break;
      case 6: s += "\treturn 0;\n"; break;
      default: s += "}\n"; break;
    }
  }
  return s;
}

// The editor is constructed from fs, prompt and clock, so those three must stay declared above it.
struct Bench {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor{fs, prompt, clock};
  LanguageList languages;
  ViewContext ctx;
  ViewScreen screen{80};

  // The text goes into fs before ReadFile asks for it. The language is looked up from the file
  // name, so the extension in path decides how the text is treated. The width is 100 columns of 8
  // pixels.
  Document& Open(const std::string& path, std::string text, int rows) {
    fs.Put(path, std::move(text));
    Document* doc = editor.FindDocument(path, true);
    EditView& view = editor.NewView(*doc);
    view.rows = rows;
    editor.MakeViewCurrent(view);
    editor.ReadFile(*doc, path);
    ctx.language = languages.ForFileName(path);
    ctx.metrics = FontMetrics::Fixed(8, 16);
    ctx.clientWidth = 8 * 100;
    return *doc;
  }
};

void TypingAndPaging(int lines) {
  Bench b;
  auto t0 = Clock::now();
  Document& doc = b.Open("BIG.C", CSource(lines), 50);
  auto t1 = Clock::now();
  b.editor.SetDot(doc.first(), 0);
  b.screen.Update(b.editor, b.ctx);  // builds the comment regions once
  auto t2 = Clock::now();
  std::printf("%d lines: read %.1f ms, first update with comment regions %.1f ms\n", lines, Ms(t1 - t0), Ms(t2 - t1));

  // Type into the middle: a line of code inside a function.
  TextLine* middle = doc.LineAt(static_cast<std::uint32_t>(lines / 2) / 8 * 8 + 6);
  b.editor.SetDot(middle, 1);
  b.screen.Update(b.editor, b.ctx);
  const char* word = "count += 1; ";
  auto t3 = Clock::now();
  for (int i = 0; i < 1000; ++i) {
    // The word has 12 characters, so i % 12 types it over and over.
    b.editor.Insert(1, word[i % 12]);
    // Keeps the line from growing without limit, which would make later keystrokes dearer than
    // early ones: at 401 characters, 300 are cut and 101 remain. The comma puts both calls under
    // the if.
    if (middle->length > 400) b.editor.SetDot(middle, 1), b.editor.Delete(300, false);
    b.screen.Update(b.editor, b.ctx);
  }
  auto t4 = Clock::now();
  std::printf("  typing 1000 characters into line %u: %.4f ms a keystroke (%llu rows built)\n",
              doc.LineNumberOf(middle), Ms(t4 - t3) / 1000, static_cast<unsigned long long>(b.screen.rowsBuilt()));

  // Type and take back again in a line with a comment and a "*": no comment rebuilds.
  TextLine* code = doc.LineAt(static_cast<std::uint32_t>(lines / 2) / 8 * 8 + 5);
  b.editor.SetDot(code, 1);
  b.screen.Update(b.editor, b.ctx);
  auto t9 = Clock::now();
  for (int i = 0; i < 500; ++i) {
    b.editor.Insert(1, 'k');
    b.screen.Update(b.editor, b.ctx);
    // Delete removes text after the dot, so the dot first steps back over the 'k' just typed. Each
    // pass counts as two keystrokes, hence 500 passes and a divisor of 1000.
    b.editor.SetDot(code, b.editor.view().dot.offset() - 1);
    b.editor.Delete(1, false);
    b.screen.Update(b.editor, b.ctx);
  }
  auto t10 = Clock::now();
  std::printf("  typing and backspacing 1000 keystrokes in \"%.*s\": %.4f ms a keystroke\n",
              static_cast<int>(code->length), code->text, Ms(t10 - t9) / 1000);

  // Page through from the top to the end.
  b.editor.SetDot(doc.first(), 0);
  b.screen.Update(b.editor, b.ctx);
  int pages = 0;
  auto t5 = Clock::now();
  // The loop ends when ScrollView reports false, so it depends on that result at the end of the
  // document.
  while (ScrollView(b.editor, kScrollPageDown, 1)) {
    b.screen.Update(b.editor, b.ctx);
    ++pages;
  }
  auto t6 = Clock::now();
  std::printf("  paging down %d pages: %.4f ms a page\n", pages, Ms(t6 - t5) / std::max(pages, 1));
  // One-line scrolls.
  auto t7 = Clock::now();
  // Paging left the view at the end, which gives these upward scrolls room to move.
  for (int i = 0; i < 10000; ++i) {
    ScrollView(b.editor, kScrollLineUp, 0);
    b.screen.Update(b.editor, b.ctx);
  }
  auto t8 = Clock::now();
  std::printf("  10000 one-line scrolls: %.4f ms each\n", Ms(t8 - t7) / 10000);
}

// Each block of eight lines has two lines with "return", so the cap on index is met about halfway:
// 1000 replacements get 8000 lines with 2000 matches.
void UndoGroup(int replacements) {
  Bench b;
  Document& doc = b.Open("R.C", CSource(replacements * 8), 50);
  UndoLog log(static_cast<std::size_t>(replacements) + 10);
  log.SetMessage({1, kUndoCommand, 1000, 0});
  std::uint32_t number = 1, index = 0;
  for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next, ++number) {
    const std::size_t at = l->View().find("return");
    // Only the first match in a line counts. The line number still advances on continue, because
    // it is stepped in the loop header.
    if (at == std::string_view::npos || index >= static_cast<std::uint32_t>(replacements)) continue;
    b.editor.SetDot(l, static_cast<std::uint32_t>(at));
    b.editor.Delete(6, false);
    b.editor.InsertText("give back");
    // Recorded after the edit is made. The index numbers the records from 0 and ends up as their
    // count.
    log.RecordReplacement(b.editor, false, index++, {number, 0, static_cast<std::uint32_t>(at)}, "return", "give back");
  }
  auto t0 = Clock::now();
  const UndoOutcome outcome = log.Undo(b.editor, 1);
  auto t1 = Clock::now();
  std::printf("undo of a %u-record replace-all group: %.2f ms (%.4f ms a record)%s\n", index, Ms(t1 - t0),
              Ms(t1 - t0) / std::max<std::uint32_t>(index, 1), outcome == UndoOutcome::Undone ? "" : " FAILED");
}

}  // namespace

int main() {
  TypingAndPaging(1000000);
  TypingAndPaging(5000000);
  // Tenfold steps show whether the time per record stays level as the group grows.
  for (int n : {1000, 10000, 100000}) UndoGroup(n);
  return 0;
}
