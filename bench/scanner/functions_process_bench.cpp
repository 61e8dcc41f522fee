// `vexal-cli functions` as a whole process against universal-ctags (functions only) on the same
// files of real C: 17 MB of a source tree given as the argument, or, without one, of the
// binutils sources Debian's binutils-source package leaves under /usr/src/binutils (unpacked
// into a temporary folder for the run and removed afterwards). Both write their lists to files;
// each time is the best of three runs after a warm-up, and both come from the same run.
//
//   functions_process_bench [FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uintmax_t kCorpusBytes = 17'000'000;

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The C files under `root` in name order until their sizes reach the corpus size.
std::vector<std::string> PickFiles(const fs::path& root, std::uintmax_t& bytes) {
  std::vector<std::string> all;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".c") all.push_back(it->path().string());
  std::sort(all.begin(), all.end());
  std::vector<std::string> picked;
  bytes = 0;
  for (const auto& p : all) {
    if (bytes >= kCorpusBytes) break;
    bytes += fs::file_size(p, ec);
    picked.push_back(p);
  }
  return picked;
}

double BestOfThree(const std::string& command) {
  if (std::system(command.c_str()) != 0) return -1;  // warm-up, and the check that it runs
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return best;
}

std::size_t LinesOf(const std::string& path, bool skipComments) {
  std::ifstream in(path);
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) n += !(skipComments && line.rfind("!_", 0) == 0);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  const fs::path work = fs::temp_directory_path(ec) / ("vexal-functions-bench-" + std::to_string(::getpid()));
  fs::create_directories(work, ec);
  fs::path root;
  if (argc > 1) {
    root = argv[1];
  } else {
    fs::path tarball;
    for (auto& e : fs::directory_iterator("/usr/src/binutils", ec))
      if (e.path().filename().string().rfind("binutils-", 0) == 0) tarball = e.path();
    if (tarball.empty()) {
      std::printf("no source tree: give a folder of C sources (or install binutils-source)\n");
      return 0;
    }
    const std::string unpack = "tar -xJf " + Quoted(tarball.string()) + " -C " + Quoted(work.string()) +
                               " --wildcards '*/bfd/*.c' '*/binutils/*.c' '*/gas/*.c' 2>/dev/null";
    if (std::system(unpack.c_str()) != 0) std::printf("note: tar reported a problem unpacking %s\n", tarball.c_str());
    root = work;
  }
  std::uintmax_t bytes = 0;
  const auto files = PickFiles(root, bytes);
  if (files.empty()) {
    std::printf("no C files under %s\n", root.c_str());
    return 0;
  }
  const std::string list = (work / "files.txt").string();
  {
    std::ofstream out(list);
    for (const auto& f : files) out << f << "\n";
  }
  std::string ours = std::string(VEXAL_CLI_PATH) + " functions";
  for (const auto& f : files) ours += " " + Quoted(f);
  const std::string ourList = (work / "functions.out").string(), tagList = (work / "tags.out").string();
  ours += " > " + Quoted(ourList);
  const std::string ctags = "ctags -f " + Quoted(tagList) + " --languages=C --kinds-C=f -L " + Quoted(list) + " 2>/dev/null";
  std::printf("corpus: %zu files, %.1f MB of C under %s\n", files.size(), bytes / 1e6, root.c_str());
  const double a = BestOfThree(ours);
  const double b = BestOfThree(ctags);
  if (a < 0) std::printf("vexal-cli functions failed\n");
  if (b < 0) std::printf("ctags not available or failed\n");
  if (a > 0 && b > 0)
    std::printf("vexal-cli functions %7.1f ms (%zu functions)   ctags %7.1f ms (%zu tags)   ctags / vexal-cli %.1fx\n", a,
                LinesOf(ourList, false), b, LinesOf(tagList, true), b / a);
  if (!std::getenv("VEXAL_BENCH_KEEP")) fs::remove_all(work, ec);
  return 0;
}
