// Figures of the analysis engines: the metrics of every function of a 1 MB C file, and the
// function tree of a function that reaches 500 callees (each calling several others), and the
// C formatter over a 1 MB C file (beside GNU indent on the same file when indent is installed).
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../scanner/corpus.h"
#include "analysis/calltree/function_tree.h"
#include "analysis/calltree/tree_layout.h"
#include "analysis/format/c_formatter.h"
#include "analysis/metrics/function_metrics.h"
#include "editor/language/language.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "platform/file_system.h"

namespace {

// Runs three independent measurements from main, each printing its own figure. The metrics and
// formatter runs each write a generated C corpus to their own temporary folder, read its first
// file back and delete the folder at the end. The function-tree run builds its source text in
// memory instead. Input is prepared before the clock starts, so the figures cover the engines and
// not the set-up. All times come from this helper, whose steady clock is unaffected by changes to
// the system time.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Splitting the text into lines and finding the functions come before the timer, because
// MeasureFile takes both as input; only the measuring itself is in the figure.
void MetricsOfAFile() {
  const auto folder = std::filesystem::temp_directory_path() / "vexal-analysis-bench";
  std::filesystem::create_directories(folder);
  const auto files = vexal::bench::WriteCorpus(folder.string(), 1 << 20, 1 << 20);
  std::string bytes;
  // ReadFile gives a value that tests true on failure, so an unreadable corpus file ends this
  // measurement with no figure printed.
  if (vexal::RealFileSystem().ReadFile(files.front(), bytes)) return;
  const vexal::LanguageList languages;
  vexal::analysis::TextLines lines(bytes);
  const auto index = vexal::analysis::FindCFunctions(lines).functions;
  const auto start = std::chrono::steady_clock::now();
  const auto points = vexal::analysis::MeasureFile(lines, index, *languages.C());
  const double s = Seconds(start);
  std::printf("metrics of every function of a %.1f MB file (%zu functions): %.3f s (%.1f MB/s)\n",
              bytes.size() / 1048576.0, points.size(), s, bytes.size() / 1048576.0 / s);
  std::filesystem::remove_all(folder);
}

void TreeOf500Callees() {
  // Twenty levels of 25 functions; each calls five of the next level, so the 500 functions
  // below the root are each shared by up to five callers.
  constexpr int kLevels = 20, kWidth = 25;
  // Names carry level and position, so name(3, 7) is "f3_7" and no two of the 500 functions share
  // a name.
  auto name = [](int level, int i) { return "f" + std::to_string(level) + "_" + std::to_string(i); };
  std::string text = "void root(void)\n{\n";
  for (int i = 0; i < kWidth; ++i) text += "  " + name(0, i) + "();\n";
  text += "}\n";
  for (int level = 0; level < kLevels; ++level)
    for (int i = 0; i < kWidth; ++i) {
      text += "void " + name(level, i) + "(void)\n{\n";
      // The modulo wraps the callees round the next level: i = 6, k = 2 gives 32 % 25 = 7, so f0_6
      // calls f1_7. Functions whose i differs by 5 call the same five. The last level calls
      // nothing, which ends the tree.
      for (int k = 0; k < 5 && level + 1 < kLevels; ++k) text += "  " + name(level + 1, (i * 5 + k) % kWidth) + "();\n";
      text += "}\n";
    }
  vexal::analysis::TextLines lines(text);
  auto index = vexal::analysis::FindCFunctions(lines).functions;
  // The calls have to be in the index before the tree is built from it; collecting them here keeps
  // that work out of the build time.
  vexal::analysis::CollectCalls(lines, index);
  const auto start = std::chrono::steady_clock::now();
  auto build = vexal::analysis::BuildFunctionTree("root", {&index});
  const double built = Seconds(start);
  // The callback stands in for a font: every character counts as 7 pixels, so "f3_12" is 35 wide
  // and the layout needs no window.
  const auto extent = vexal::analysis::LayOutTree(build.tree, vexal::analysis::TreeOrientation::Right,
                                                  [](std::string_view s) { return static_cast<std::int32_t>(s.size() * 7); });
  // This is taken from the same start as the build time, so the layout alone is the difference: 2
  // ms built and 5 ms here print as 3 ms laid out.
  const double laidOut = Seconds(start);
  std::printf("function tree of root (500 reachable callees): %s, %zu nodes, %dx%d pixels; built %.3f ms, laid out %.3f ms\n",
              build.Ok() ? "ok" : build.error.c_str(), build.tree.nodes.size(), extent.width, extent.height,
              built * 1e3, (laidOut - built) * 1e3);
}

void FormatAFile() {
  const auto folder = std::filesystem::temp_directory_path() / "vexal-format-bench";
  std::filesystem::create_directories(folder);
  const auto files = vexal::bench::WriteCorpus(folder.string(), 1 << 20, 1 << 20);
  std::string bytes;
  if (vexal::RealFileSystem().ReadFile(files.front(), bytes)) return;
  vexal::analysis::format::FormatSettings settings;
  const auto start = std::chrono::steady_clock::now();
  // The formatter works from memory to memory, so no file access is in its time.
  const auto result = vexal::analysis::format::FormatText(bytes, settings);
  const double s = Seconds(start);
  std::printf("formatting a %.1f MB C file: %s, %.3f s (%.1f MB/s)\n", bytes.size() / 1048576.0,
              result.complete ? "complete" : result.reason.c_str(), s, bytes.size() / 1048576.0 / s);
  // The shell's status is 0 only when it finds indent, so a machine without it still gets the
  // formatter's figure.
  if (std::system("command -v indent >/dev/null 2>&1") == 0) {
    const std::string out = (folder / "indented.c").string();
    // With -st indent writes to standard output, which leaves the corpus file unchanged. The
    // single quotes keep a folder path with spaces in one argument.
    const std::string command = "indent -st '" + files.front() + "' > '" + out + "'";
    const auto indentStart = std::chrono::steady_clock::now();
    const int rc = std::system(command.c_str());
    const double t = Seconds(indentStart);
    // The ratio is formatter time over indent time: 0.05 s against 0.10 s prints 0.50. The indent
    // time also includes starting a shell and a process and the file reading and writing.
    std::printf("GNU indent on the same file: %.3f s (exit %d); the formatter takes %.2f of its time\n", t, rc, s / t);
  } else {
    std::printf("GNU indent is not installed: no side-by-side figure\n");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

int main() {
  FormatAFile();
  MetricsOfAFile();
  TreeOf500Callees();
  return 0;
}
