// Find and replace on a 1,000,000-line document: find next of a literal and of a regular
// expression whose only match is at the end, replace-all of 100,000 matches and its undo
// (goal: under 0.5 s each).
#include <chrono>
#include <cstdio>
#include <string>

#include "editor/search/search_session.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

using namespace vexal;
using Timer = std::chrono::steady_clock;

namespace {

double Ms(Timer::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Members are built in the order declared, so the file system, prompt and clock must stay above
// the editor that is constructed from them.
struct Bench {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor{fs, prompt, clock};
  UndoLog log;
  EditView& Open(const std::string& bytes) {
    fs.Put("BIG.C", bytes);
    Document* doc = editor.FindDocument("BIG.C", true);
    EditView& v = editor.NewView(*doc);
    v.window = 1;
    editor.MakeViewCurrent(v);
    editor.ReadFile(*doc, "BIG.C");
    // Sets the position to the start of the first line after reading, so a forward search has the
    // whole document ahead of it.
    editor.SetDot(doc->first(), 0);
    return v;
  }
};

std::string MakeText(int lines, int everyNth) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 40);
  for (int i = 0; i < lines; ++i) {
    if (everyNth && i % everyNth == 0) text += "    total = total + count_of(item);\n";
    else text += "    value = compute(index, " + std::to_string(i % 97) + ");\n";
  }
  return text;
}

void FindToTheEnd(bool pattern) {
  Bench b;
  std::string text = MakeText(1000000, 0);
  // Both the literal and the pattern match only this added line, so the search must pass the
  // million lines before it.
  text += "    final_marker_42 = 1;\n";
  b.Open(text);
  search::SearchSession s;
  s.text = pattern ? "final_[a-z]+_[0-9]+ =" : "final_marker_42";
  s.flags = search::kFindForwards | (pattern ? search::kFindRegex : 0);
  auto t0 = Timer::now();
  const auto r = s.FindInView(b.editor, false);
  auto t1 = Timer::now();
  std::printf("find next (%s) to the match at line 1000001: %.1f ms%s\n", pattern ? "regular expression" : "literal",
              Ms(t1 - t0), r == search::FindResult::Found ? "" : " NOT FOUND");
}

void ReplaceAndUndo() {
  Bench b;
  b.Open(MakeText(1000000, 10));
  search::SearchSession s;
  s.text = "count_of";
  // One character longer than the text it replaces, so each changed line grows.
  s.replacement = "number_of";
  s.flags = search::kFindForwards;
  auto t0 = Timer::now();
  const auto out = s.ReplaceAllInView(b.editor, b.log, true, {}, {});
  auto t1 = Timer::now();
  // Uses the log that replace-all was given, and t1 ends one measurement and starts the other, so
  // nothing slow may come between them.
  const UndoOutcome undone = b.log.Undo(b.editor, 1);
  auto t2 = Timer::now();
  std::printf("replace-all of %u matches in 1,000,000 lines: %.1f ms (goal 500 ms)\n", out.count, Ms(t1 - t0));
  std::printf("undo of that replace-all: %.1f ms (goal 500 ms)%s\n", Ms(t2 - t1),
              undone == UndoOutcome::Undone ? "" : " FAILED");
}

}  // namespace

int main() {
  FindToTheEnd(false);
  FindToTheEnd(true);
  ReplaceAndUndo();
  return 0;
}
