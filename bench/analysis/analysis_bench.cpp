// Figures of the analysis engines: the metrics of every function of a 1 MB C file, and the
// function tree of a function that reaches 500 callees (each calling several others).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "../scanner/corpus.h"
#include "analysis/calltree/function_tree.h"
#include "analysis/calltree/tree_layout.h"
#include "analysis/metrics/function_metrics.h"
#include "analysis/scanner/language.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "platform/file_system.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void MetricsOfAFile() {
  const auto folder = std::filesystem::temp_directory_path() / "vexal-analysis-bench";
  std::filesystem::create_directories(folder);
  const auto files = vexal::bench::WriteCorpus(folder.string(), 1 << 20, 1 << 20);
  std::string bytes;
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
  auto name = [](int level, int i) { return "f" + std::to_string(level) + "_" + std::to_string(i); };
  std::string text = "void root(void)\n{\n";
  for (int i = 0; i < kWidth; ++i) text += "  " + name(0, i) + "();\n";
  text += "}\n";
  for (int level = 0; level < kLevels; ++level)
    for (int i = 0; i < kWidth; ++i) {
      text += "void " + name(level, i) + "(void)\n{\n";
      for (int k = 0; k < 5 && level + 1 < kLevels; ++k) text += "  " + name(level + 1, (i * 5 + k) % kWidth) + "();\n";
      text += "}\n";
    }
  vexal::analysis::TextLines lines(text);
  auto index = vexal::analysis::FindCFunctions(lines).functions;
  vexal::analysis::CollectCalls(lines, index);
  const auto start = std::chrono::steady_clock::now();
  auto build = vexal::analysis::BuildFunctionTree("root", {&index});
  const double built = Seconds(start);
  const auto extent = vexal::analysis::LayOutTree(build.tree, vexal::analysis::TreeOrientation::Right,
                                                  [](std::string_view s) { return static_cast<std::int32_t>(s.size() * 7); });
  const double laidOut = Seconds(start);
  std::printf("function tree of root (500 reachable callees): %s, %zu nodes, %dx%d pixels; built %.3f ms, laid out %.3f ms\n",
              build.Ok() ? "ok" : build.error.c_str(), build.tree.nodes.size(), extent.width, extent.height,
              built * 1e3, (laidOut - built) * 1e3);
}

}  // namespace

int main() {
  MetricsOfAFile();
  TreeOf500Callees();
  return 0;
}
