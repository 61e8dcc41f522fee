// An autosave pass with ten modified 1 MB documents, as the running program does it: each
// document's text is taken on the user-interface thread between messages (the only pause
// typing sees), its copy is written on a writer thread while the "message loop" goes on. Prints the pause, the longest gap of the
// loop while the copies are written, and the writing time. Goal: the longest pause under 20 ms.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "editor/autosave/autosave_engine.h"
#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

using namespace vexal;

namespace {

using Steady = std::chrono::steady_clock;
double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string MegabyteOfC(int seed) {
  std::string s;
  s.reserve(1 << 20);
  int i = 0;
  while (s.size() < (1u << 20)) s += "\tint value" + std::to_string(seed) + "_" + std::to_string(i++) + " = compute(a, b);\n";
  return s;
}

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vexal-autosave-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "vexalautosave");
  MemoryFileSystem sources;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor(sources, prompt, clock);
  for (int d = 0; d < 10; ++d) {
    const std::string path = "/src/file" + std::to_string(d) + ".c";
    sources.Put(path, MegabyteOfC(d));
    Document* doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    editor.ReadFile(*doc, path);
    editor.SetDot(doc->first(), 0);
    editor.InsertText("/* changed */");
  }
  AutosaveEngine engine(RealFileSystem(), (dir / "vexalautosave").string());
  const LocalTime now{2026, 12, 18, 20, 0, 0};

  // The program takes one document's text at a time between messages: that is the pause.
  double worstOne = 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (const auto& doc : editor.documents()) doc->flags &= ~kDocAutosaved;
    for (;;) {
      const auto t0 = Steady::now();
      std::vector<PendingCopy> one = engine.Collect(editor, now, 1);
      worstOne = std::max(worstOne, Ms(Steady::now() - t0));
      if (one.empty()) break;
    }
  }
  double worstPause = 0, worstGap = 0, writeMs = 0, collectMs = 0;
  const int passes = 5;
  for (int pass = 0; pass < passes; ++pass) {
    for (const auto& doc : editor.documents()) doc->flags &= ~kDocAutosaved;
    const auto t0 = Steady::now();
    std::vector<PendingCopy> copies = engine.Collect(editor, now);
    const auto t1 = Steady::now();
    collectMs += Ms(t1 - t0);
    worstPause = std::max(worstPause, Ms(t1 - t0));
    std::atomic<bool> done{false};
    double took = 0;
    std::thread writer([&] {
      const auto w0 = Steady::now();
      for (const PendingCopy& c : copies) (void)AutosaveEngine::WriteCopy(RealFileSystem(), c);
      took = Ms(Steady::now() - w0);
      done = true;
    });
    // The message loop meanwhile: small pieces of work, measuring the longest gap between them.
    auto last = Steady::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      const auto t = Steady::now();
      worstGap = std::max(worstGap, Ms(t - last) - 0.2);
      last = t;
    }
    writer.join();
    for (const PendingCopy& c : copies) engine.Written(c);
    writeMs += took;
  }
  engine.DeleteAllCopies();
  std::filesystem::remove_all(dir);
  std::printf("autosave: 10 modified documents of 1 MB, %d passes\n", passes);
  std::printf("  all ten texts at once (for comparison):   %.2f ms a pass, longest %.2f ms\n", collectMs / passes, worstPause);
  std::printf("  writing the copies (writer thread):       %.2f ms a pass\n", writeMs / passes);
  std::printf("  longest gap of the loop while writing:    %.2f ms\n", worstGap);
  std::printf("  one document's text (the program's step): longest %.2f ms\n", worstOne);
  std::printf("  longest pause of the message loop:        %.2f ms (goal < 20 ms)\n", std::max(worstOne, worstGap));
  return 0;
}
