// Times the editor's input on a document of 1 000 lines and on one of 1 000 000 lines: typed
// characters with automatic indentation, Enter, line motion keeping the goal column, Shift
// steps of the selection, word motion, Shift+End and the completion candidates. Each step
// should cost the same on both documents: nothing may be proportional to the document.
//   bench_input
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "editor/input/completion.h"
#include "editor/input/editor_input.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace {

using namespace vexal;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Passes the input's recording calls to an UndoLog, adding the editor where the log needs it. It
// keeps only references, so the editor and the log must outlive it; Run and Paste declare both
// before the recorder.
class Recorder final : public InputRecorder {
 public:
  Recorder(Editor& ed, UndoLog& log) : ed_(ed), log_(log) {}
  void SetMessage(std::uint32_t code, std::uint32_t parameter, std::uint32_t extra) override {
    log_.SetMessage({1, code, parameter, extra});
  }
  void RememberPosition() override { log_.RememberPosition(ed_); }
  void Record() override { log_.Record(ed_); }
  void TakeBack() override { log_.TakeBack(); }
  void NoteAutoIndent(std::uint32_t n) override { log_.NoteAutoIndent(n); }

 private:
  Editor& ed_;
  UndoLog& log_;
};

// Repeats an opening line, a return and a closing brace, numbering each function by its line, so
// the numbers are multiples of three: six lines give function_0 and function_3.
std::string Source(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i)
    s += (i % 3 == 0) ? "int function_" + std::to_string(i) + "(int a) {\n" : (i % 3 == 1) ? "\treturn a + 1;\n" : "}\n";
  return s;
}

// Microseconds per step of `step`, run n times.
double Per(int n, const std::function<void()>& step) {
  // The mean over n steps, which hides a single slow step and includes the call through
  // std::function.
  const double t0 = Now();
  for (int i = 0; i < n; ++i) step();
  return (Now() - t0) * 1e6 / n;
}

// The measurements share one document and run in order: each starts from the text and position the
// one before it left, so moving one changes the figures after it.
void Run(int lines) {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor ed(fs, prompt, clock);
  fs.Put("C:\\BENCH.C", Source(lines));
  Document* doc = ed.FindDocument("C:\\BENCH.C", true);
  ed.MakeViewCurrent(ed.NewView(*doc));
  ed.ReadFile(*doc, "C:\\BENCH.C");
  doc->flags |= kDocCSource;
  ed.view().rows = 40;
  UndoLog log;
  Recorder recorder(ed, log);
  EditorInput input(ed, recorder);
  // Starts in the middle, at 500 or 500000, so that work growing with the distance to either end
  // of the document would show.
  ed.GoToLineColumn(static_cast<std::uint32_t>(lines / 2), 0);
  std::printf("%9d lines:", lines);
  std::printf(" type %.2f us,", Per(20000, [&] { input.Character('x', 1, false); }));
  std::printf(" enter %.2f us,", Per(2000, [&] { input.Character(13, 1, false); }));
  // The counter lives in the lambda and carries over between steps. Even steps send Down (0x28)
  // and odd ones Up (0x26), 10000 of each, so the position does not run off towards the end of the
  // document.
  std::printf(" down/up %.2f us,", Per(20000, [&, i = 0]() mutable { input.Key((i++ & 1) ? 0x26 : 0x28, 1, false); }));
  std::printf(" shift+right %.2f us,", Per(20000, [&] { input.Command(1154); }));
  input.DropSelection();
  // Command 1115 goes out on even steps and 1153 on odd ones, so the figure is the mean of the
  // two.
  std::printf(" shift+down %.2f us,", Per(20000, [&, i = 0]() mutable { input.Command((i++ & 1) ? 1153 : 1115); }));
  input.DropSelection();
  std::printf(" word %.2f us,", Per(20000, [&, i = 0]() mutable { input.Command((i++ & 1) ? 1164 : 1163); }));
  // The time includes dropping the selection and returning to column 0, which gives every step the
  // same line to select again.
  std::printf(" shift+end %.2f us\n", Per(20000, [&] {
                input.Command(1188);
                input.DropSelection();
                ed.SetDot(ed.view().dot.line(), 0);
              }));
  // Measured once, in milliseconds, on a document that already holds the text typed above.
  const double t0 = Now();
  const auto names = CompletionCandidates(ed, "function_1");
  std::printf("%9s  completion over the document: %.1f ms (%zu names)\n", "", (Now() - t0) * 1e3, names.size());
}

}  // namespace

// A 50 MB clipboard text pasted into a document, then one keystroke after it.
void Paste() {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor ed(fs, prompt, clock);
  Document* doc = ed.FindDocument("C:\\PASTE.C", true);
  ed.MakeViewCurrent(ed.NewView(*doc));
  std::string text;
  while (text.size() < (50u << 20)) text += "\tvalue = compute(value, 42);  /* pasted */\r\n";
  UndoLog log;
  Recorder recorder(ed, log);
  EditorInput input(ed, recorder);
  const double t0 = Now();
  ed.CopyClipboardTextIn(text);
  // The log gets its message and its record before Paste changes the document, and this work
  // counts in the paste time.
  log.SetMessage({1, 273, 1113, 0});
  log.RememberAndRecord(ed);
  const std::uint64_t n = ed.Paste();
  const double t1 = Now();
  std::printf("paste of %zu MB: %.0f ms (%u lines); ", text.size() >> 20, (t1 - t0) * 1e3, doc->lineCount());
  std::printf("then a keystroke %.2f us\n", Per(1000, [&] { input.Character('x', 1, false); }));
  (void)n;
}

int main() {
  Run(1000);
  Run(1000000);
  Paste();
  return 0;
}
