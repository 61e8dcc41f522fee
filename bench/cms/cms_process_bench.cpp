// Times `vexal-cli cms get` as a whole process (start-up, reading the CMS file, rebuilding the
// revision, the journal line, writing the working file) against the classic tool's `co` on the
// same 2,300-line file with 40 revisions, both started the same way, in the same run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "cms/archive/line_ends.h"
#include "cms/ops/cms_operations.h"
#include "quiet_session.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "platform/program_probe.h"

// Builds two archives from the same 40 texts, one through the CMS library and one with ci, then
// times whole processes that fetch the newest and the oldest revision from each. The set-up is
// untimed. Each timed command goes through MedianRunMs, which starts it with posix_spawnp and
// passes on this process's environment, declared here because POSIX leaves that to the program.
// After each series the file left by the last run is compared with the expected text. The closing
// start-up figures show how much of a get is merely launching a process.
extern char** environ;

namespace {

using namespace vexal;
using bench::Silent;
using bench::YesPrompt;
using Steady = std::chrono::steady_clock;

// The newest revision is asked for below by the literal "1.40", so a change of kRevisions has to
// be made there too.
constexpr int kLines = 2300, kRevisions = 40, kRuns = 60;

// The seed is fixed, so every run times the same archive. Each later revision replaces up to 12
// lines of the previous one, inserts 3 and erases 3, which holds the length at 2300 lines.
std::vector<std::string> MakeRevisions() {
  std::mt19937 rng(7);
  std::vector<std::string> text;
  for (int i = 0; i < kLines; ++i)
    text.push_back("  total += weigh(item[" + std::to_string(i) + "], " + std::to_string(rng() % 977) + ");\n");
  std::vector<std::string> revisions;
  for (int r = 0; r < kRevisions; ++r) {
    if (r > 0) {
      for (int e = 0; e < 12; ++e) text[rng() % text.size()] = "  edited(" + std::to_string(rng()) + ");\n";
      for (int e = 0; e < 3; ++e) text.insert(text.begin() + static_cast<long>(rng() % text.size()), "  added();\n");
      for (int e = 0; e < 3; ++e) text.erase(text.begin() + static_cast<long>(rng() % text.size()));
    }
    std::string joined;
    for (const auto& l : text) joined += l;
    revisions.push_back(joined);
  }
  return revisions;
}

// Runs the program `kRuns` times (output to /dev/null unless a path is given) and gives the
// median wall time of one run in milliseconds.
double MedianRunMs(const std::vector<std::string>& argv, const std::string& workDir) {
  std::vector<char*> args;
  // The spawn interface wants non-const pointers but does not write through them. They point into
  // argv, which outlives every run.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The argument list must end in a null pointer, since the child is told no count.
  args.push_back(nullptr);
  std::vector<double> times;
  const auto old = std::filesystem::current_path();
  // The child inherits this folder, so a bare "work.c" in the arguments is found there. The old
  // folder is restored after the runs.
  std::filesystem::current_path(workDir);
  for (int i = 0; i < kRuns; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These redirections apply in the child only; this process keeps its own output for the
    // figures.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Steady::now();
    // A non-zero result means that no child was started, so there is nothing to wait for. The
    // times of earlier runs are kept.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
      std::printf("cannot start %s\n", args[0]);
      break;
    }
    int status = 0;
    // Waiting belongs to the timed span, as a run ends when the child exits; it also reaps the
    // child so that 60 runs leave no zombies.
    waitpid(pid, &status, 0);
    times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    posix_spawn_file_actions_destroy(&actions);
  }
  std::filesystem::current_path(old);
  // A negative time tells that not one run could be started.
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  // With 60 sorted times this is index 30, the upper of the two middle ones. A median keeps a few
  // slow runs from shifting the figure.
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const std::vector<std::string> revisions = MakeRevisions();
  const std::string dir = (std::filesystem::temp_directory_path() / "vexal-cms-process-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/ours/CMS");
  std::filesystem::create_directories(dir + "/classic");
  FileSystem& fs = RealFileSystem();
  FixedClock clock(946684800);
  YesPrompt prompt;
  Silent output;
  cms::CmsSession session{fs, clock, prompt, output, "bench", dir + "/ours/CMS", {}};
  // The order fixes the numbering: revisions[0] becomes 1.1 and revisions[39] becomes 1.40.
  for (const auto& text : revisions) {
    clock.Advance(60);
    std::ignore = fs.WriteFile(dir + "/ours/work.c", text);
    cms::PutRequest r;
    r.file = dir + "/ours/work.c";
    r.flags = cms::kPutKeepSource | cms::kPutQuiet;
    if (!cms::Put(session, r)) {
      std::printf("put failed\n");
      return 1;
    }
  }
  const bool classic = ProgramAnswers(RealProcessRunner(), "ci") && ProgramAnswers(RealProcessRunner(), "co");
  if (classic) {
    for (const auto& text : revisions) {
      std::ignore = fs.WriteFile(dir + "/classic/work.c", text);
      ProcessSpec ci;
      ci.program = "ci";
      ci.args = {"-q", "-f", "-l", "-mrevision", "-t-bench", dir + "/classic/work.c"};
      ci.workDir = dir + "/classic";
      ci.stdoutPath = "/dev/null";
      ci.stderrPath = "/dev/null";
      std::ignore = RealProcessRunner().Run(ci);
    }
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  for (const char* rev : {"1.40", "1.1"}) {
    const std::string out = dir + "/ours/got.c";
    // All 60 runs write the same got.c, which exists from the second run on.
    const double ours = MedianRunMs({VEXAL_CLI_PATH, "cms", "get", "work.c", "-r", rev, "-o", out, "--force", "--quiet"},
                                    dir + "/ours");
    std::string got;
    std::ignore = fs.ReadFile(out, got);
    // Making a std::string compares the characters; two const char pointers would compare
    // addresses.
    const std::string& expected = revisions[rev == std::string("1.1") ? 0 : kRevisions - 1];
    std::printf("%d lines, %d revisions, get of %-5s vexal-cli cms get %6.2f ms (%s)", kLines, kRevisions, rev, ours,
                got == cms::StoredToWorking(expected) ? "exact" : "WRONG");
    if (!classic) {
      std::printf("   co: not installed\n");
      continue;
    }
    // co writes the working file itself, as the get does.
    const double theirs = MedianRunMs({"co", "-q", "-f", std::string("-r") + rev, "work.c"}, dir + "/classic");
    // The classic archive has its own folder, so the work.c that co replaces there is never the
    // CMS one.
    std::string co;
    std::ignore = fs.ReadFile(dir + "/classic/work.c", co);
    // The ratio is ours over theirs: 6 ms against 3 ms prints 2.00, and a value below 1 means the
    // CMS get was quicker.
    std::printf("   co %6.2f ms (%s)   ratio %.2f\n", theirs, co == expected ? "exact" : "differs", ours / theirs);
  }
  const double start = MedianRunMs({VEXAL_CLI_PATH, "--help"}, dir);
  // The true command does no work, so its time is the floor that spawning and waiting set under
  // the other figures.
  const double trueStart = MedianRunMs({"true"}, dir);
  std::printf("start-up alone: vexal-cli --help %.2f ms, true %.2f ms\n", start, trueStart);
  std::filesystem::remove_all(dir);
  return 0;
}
