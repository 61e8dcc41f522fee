// Times the comparison engine on two 100000-line files with 1% of the lines changed and on
// pathological pairs (one file reversed), with the length of the edit script made, against
// the standard diff tool on the same files when it is installed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>

#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "platform/program_probe.h"
#include "utils/compare/diff_engine.h"
#include "utils/compare/edit_script.h"

namespace {

using namespace vexal;
using Clock = std::chrono::steady_clock;

// Compares generated pairs of texts with the comparison engine and, when diff is installed, with
// diff on the same pair. Measure does one pair: it times the engine, applies the resulting script
// to the first text to prove that it gives the second, then writes both texts to files for diff.
// Script lengths are printed beside the times, because a fast comparison may still make a long
// script. The main function supplies one lightly edited pair and two reversed ones.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Each comparison adds 0 or 1, so "a\nb" counts as 1: an unfinished last line is left out.
int CountLines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

void Measure(const char* what, const std::string& a, const std::string& b, const std::string& dir, bool haveDiff) {
  compare::Lines la = compare::SplitLines(a), lb = compare::SplitLines(b);
  // The texts are already split into lines at this point; the time covers comparing them and
  // formatting the script.
  auto start = Clock::now();
  compare::DiffResult r = compare::CompareLines(la, lb);
  std::string script = compare::FormatEditScript(r.changes, lb);
  double ours = Seconds(start);
  std::string applied;
  // The check runs after the time is taken. A script that fails to apply, or gives anything but b,
  // is marked in the output.
  bool ok = compare::ApplyEditScript(script, a, applied).ok && applied == b;
  std::printf("%-34s vexal: %8.3f s, script %7d lines%s\n", what, ours, CountLines(script), ok ? "" : " (DOES NOT REBUILD)");
  if (!haveDiff) {
    std::printf("%-34s diff: not installed\n", "");
    return;
  }
  FileSystem& fs = RealFileSystem();
  std::ignore = fs.WriteFile(dir + "/a", a);
  std::ignore = fs.WriteFile(dir + "/b", b);
  ProcessSpec run;
  run.program = "diff";
  run.args = {"-n", dir + "/a", dir + "/b"};  // the same command set: d and a with counts
  run.stdoutPath = dir + "/out";
  start = Clock::now();
  // The exit status is ignored because diff returns 1 for files that merely differ. This time
  // includes starting the process and reading both files.
  std::ignore = RealProcessRunner().Run(run);
  double theirs = Seconds(start);
  std::string out;
  std::ignore = fs.ReadFile(dir + "/out", out);
  std::printf("%-34s diff:  %8.3f s, script %7d lines\n", "", theirs, CountLines(out));
}

}  // namespace

int main() {
  const std::string dir = (std::filesystem::temp_directory_path() / "vexal-compare-bench").string();
  std::filesystem::create_directories(dir);
  const bool haveDiff = ProgramAnswers(RealProcessRunner(), "diff");
  std::mt19937 rng(2026);
  std::string a, b;
  for (int i = 0; i < 100000; ++i) {
    std::string line = "    value[" + std::to_string(i % 3001) + "] = compute(" + std::to_string(i) + ");\n";
    // Blank lines and lone braces repeat throughout, as in real source, so many lines match in
    // more than one place. Where both tests hold, as at i = 4850, the brace wins.
    if (i % 50 == 0) line = "\n";
    if (i % 97 == 0) line = "  }\n";
    a += line;
    // One random draw per line changes about 1000 of the 100000 lines.
    b += rng() % 100 == 0 ? "    changed(" + std::to_string(i) + ");\n" : line;
  }
  Measure("100000 lines, 1% changed:", a, b, dir, haveDiff);

  // All lines are distinct, so a text and its reverse share at most one line in order. For 10000
  // lines the shortest script still deletes 9999 and adds 9999.
  for (int n : {10000, 100000}) {
    std::string x, y;
    for (int i = 0; i < n; ++i) x += "line " + std::to_string(i) + "\n";
    for (int i = n - 1; i >= 0; --i) y += "line " + std::to_string(i) + "\n";
    Measure((std::to_string(n) + " lines, reversed:").c_str(), x, y, dir, haveDiff);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
