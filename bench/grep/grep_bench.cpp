// vexal-cli grep against GNU grep (grep -rn) on the same tree of C sources, generated at run
// time in a temporary folder (at least 20 MB, removed afterwards): a literal search (goal: no
// slower than GNU grep) and a regular expression (goal: within 2 times). Both figures and the
// ratio come from one run; each time is the best of seven runs after a warm-up, taken in turns.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <cstring>
#include <string>
#include <utility>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

namespace {

const char* kWords[] = {"buffer", "index", "count", "node", "list", "table", "entry", "value", "state",
                        "line", "file", "name", "size", "next", "prev", "data", "flag", "item"};

std::string Word(std::mt19937& rng) { return kWords[rng() % (sizeof kWords / sizeof *kWords)]; }

std::string Function(std::mt19937& rng, int n) {
  std::string f;
  const std::string name = Word(rng) + "_" + Word(rng) + std::to_string(n);
  f += (rng() % 3 ? "static int " : "int ") + name + "(struct " + Word(rng) + " *" + Word(rng) + ", int " +
       Word(rng) + ")\n{\n";
  const int body = 8 + static_cast<int>(rng() % 20);
  for (int i = 0; i < body; ++i) {
    switch (rng() % 6) {
      case 0: f += "  if (" + Word(rng) + "->" + Word(rng) + " > " + std::to_string(rng() % 100) + ")\n"; break;
      case 1: f += "  /* update the " + Word(rng) + " of the " + Word(rng) + " */\n"; break;
      case 2: f += "  " + Word(rng) + "_" + Word(rng) + "(" + Word(rng) + ", " + Word(rng) + ");\n"; break;
      case 3: f += "  for (i = 0; i < " + Word(rng) + "_max; i++) " + Word(rng) + "[i] = 0;\n"; break;
      case 4: f += "  return " + Word(rng) + " + " + std::to_string(rng() % 1000) + ";\n"; break;
      default: f += "  " + Word(rng) + " = " + Word(rng) + "->" + Word(rng) + ";\n"; break;
    }
  }
  if (rng() % 50 == 0) f += "  flush_pending_writes(" + Word(rng) + ");\n";
  f += "}\n\n";
  return f;
}

std::uintmax_t MakeTree(const fs::path& root) {
  std::mt19937 rng(12345);
  std::uintmax_t bytes = 0;
  int n = 0;
  for (int d = 0; d < 20; ++d) {
    const fs::path dir = root / ("module" + std::to_string(d)) / "src";
    fs::create_directories(dir);
    for (int f = 0; f < 110; ++f) {
      std::string text = "#include <stdio.h>\n#include \"" + Word(rng) + ".h\"\n\n";
      while (text.size() < 10000) text += Function(rng, n++);
      const bool header = f % 5 == 0;
      std::ofstream(dir / (Word(rng) + std::to_string(f) + (header ? ".h" : ".c")), std::ios::binary) << text;
      bytes += text.size();
    }
    std::ofstream(dir / "README", std::ios::binary) << "flush_pending_writes is not C\n";
  }
  return bytes;
}

double Elapsed(const std::string& command) {
  auto t0 = Clock::now();
  if (std::system(command.c_str()) == -1) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The best of seven runs of each after a warm-up, the two commands taking turns, so that a
// machine busy with other work slows both alike.
std::pair<double, double> BestInTurns(const std::string& a, const std::string& b) {
  Elapsed(a), Elapsed(b);
  double bestA = 1e30, bestB = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    bestA = std::min(bestA, Elapsed(a));
    bestB = std::min(bestB, Elapsed(b));
  }
  return {bestA, bestB};
}

int Hits(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  int lines = 0;
  char buf[65536];
  while (std::fgets(buf, sizeof buf, p))
    if (std::strchr(buf, '\n')) ++lines;
  pclose(p);
  return lines;
}

void Compare(const fs::path& root, const char* what, const std::string& pattern, bool regex) {
  const std::string dir = root.string();
  const std::string ours = std::string(VEXAL_CLI_PATH) + " grep -r" + (regex ? " -E" : "") + " '" + pattern +
                           "' '*.c *.h' '" + dir + "'";
  const std::string gnu = std::string("grep -rn") + (regex ? " -E" : "") + " --include='*.c' --include='*.h' '" +
                          pattern + "' '" + dir + "'";
  const int ourHits = Hits(ours) - 1;  // the title line
  const int gnuHits = Hits(gnu);
  const auto [a, b] = BestInTurns(ours + " > /dev/null", gnu + " > /dev/null");
  std::printf("%-20s vexal-cli grep %7.1f ms (%d hits)   GNU grep -rn %7.1f ms (%d hits)   ratio %.2f%s\n", what, a,
              ourHits, b, gnuHits, a / b, ourHits == gnuHits ? "" : "   HIT COUNTS DIFFER");
}

}  // namespace

int main() {
  std::error_code ec;
  const fs::path root = fs::temp_directory_path(ec) / ("vexal-grep-bench-" + std::to_string(::getpid()));
  const std::uintmax_t bytes = MakeTree(root);
  std::printf("tree: %s, %.1f MB of C sources\n", root.c_str(), bytes / 1e6);
  Compare(root, "literal", "flush_pending_writes", false);
  Compare(root, "literal, common", "buffer->", false);
  Compare(root, "regular expression", "static int [a-z]+_[a-z]+[0-9]+\\(struct", true);
  if (!std::getenv("VEXAL_BENCH_KEEP")) fs::remove_all(root, ec);
  return 0;
}
