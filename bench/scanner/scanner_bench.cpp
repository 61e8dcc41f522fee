// Scanner throughput on a generated C corpus of 64 MB: the function index, the comment
// regions and the structure index, each reading its files from disk, and, when a tag generator
// (ctags) is installed, the same files through it for comparison.
//
//   scanner_bench [FOLDER]   (default: a folder under the system's temporary folder)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include "editor/language/comment_regions.h"
#include "analysis/scanner/recognisers.h"
#include "analysis/scanner/structure_index.h"
#include "corpus.h"
#include "platform/file_system.h"
#include "platform/process_runner.h"

using namespace vexal;
using Clock = std::chrono::steady_clock;

namespace {

template <typename Fn>
double Measure(const std::vector<std::string>& paths, std::uint64_t& bytes, std::size_t& found, Fn fn) {
  bytes = 0;
  found = 0;
  auto t0 = Clock::now();
  for (const auto& p : paths) {
    std::string text;
    if (RealFileSystem().ReadFile(p, text)) continue;
    bytes += text.size();
    analysis::TextLines lines(std::move(text), p);
    found += fn(lines, p);
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Report(const char* what, std::uint64_t bytes, double seconds, std::size_t found, const char* unit) {
  std::printf("%-22s %8.1f MB/s  (%.1f MB in %.3f s, %zu %s)\n", what, bytes / 1e6 / seconds, bytes / 1e6, seconds,
              found, unit);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "vexal-scanner-corpus").string();
  const std::uint64_t total = 64ull << 20;
  auto paths = bench::WriteCorpus(folder, total, 512 << 10);
  std::printf("corpus: %zu files in %s\n", paths.size(), folder.c_str());

  std::uint64_t bytes;
  std::size_t found;
  double fnTime = Measure(paths, bytes, found, [](const analysis::TextLines& l, const std::string&) {
    return analysis::FindCFunctions(l).functions.size();
  });
  Report("function index", bytes, fnTime, found, "functions");
  double cmTime = Measure(paths, bytes, found, [](const analysis::TextLines& l, const std::string&) {
    return analysis::BuildCCommentRegions(l).size();
  });
  Report("comment regions", bytes, cmTime, found, "regions");
  analysis::StructureIndex index;
  double stTime = Measure(paths, bytes, found, [&](const analysis::TextLines& l, const std::string& p) {
    std::size_t before = index.Entries().size();
    index.Scan(l, &l, p, {});
    return index.Entries().size() - before;
  });
  Report("structure index", bytes, stTime, found, "structures");

  // The tag generator on the same files, functions only, in one run over a file list.
  std::string list = folder + "/files.txt", tags = folder + "/tags.out";
  std::string names;
  for (const auto& p : paths) names += p + "\n";
  std::ignore = RealFileSystem().WriteFile(list, names);
  ProcessSpec spec;
  spec.program = "ctags";
  spec.args = {"-f", tags, "--languages=C", "--kinds-C=f", "-L", list};
  spec.stderrPath = folder + "/ctags.err";
  auto t0 = Clock::now();
  ProcessResult r = RealProcessRunner().Run(spec);
  double ctTime = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!r.started || r.exitCode != 0) {
    std::printf("tag generator         not available (%s)\n", r.started ? "failed" : r.error.c_str());
    return 0;
  }
  std::string tagText;
  std::ignore = RealFileSystem().ReadFile(tags, tagText);
  std::size_t tagCount = 0;
  for (char c : tagText) tagCount += c == '\n';
  Report("tag generator (ctags)", bytes, ctTime, tagCount, "lines");
  std::printf("function index / tag generator: %.1fx\n", ctTime / fnTime);
  return 0;
}
