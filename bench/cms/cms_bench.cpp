// Times CMS on a 10000-line file checked in 200 times (each revision edits about 1% of the
// lines): put per revision, get of the oldest revision and the archive size, against the
// classic revision-control tool on the same revisions when it is installed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <tuple>

#include "cms/archive/line_ends.h"
#include "cms/ops/cms_operations.h"
#include "quiet_session.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "platform/program_probe.h"

namespace {

using namespace vexal;
using bench::Silent;
using bench::YesPrompt;
using Steady = std::chrono::steady_clock;

// Generates 200 successive texts of one file, checks each into a CMS archive, then fetches the
// first one back and compares it with what went in. When both ci and co answer, the same texts go
// through them in the same way, so the two printed lines can be set side by side. Everything lives
// in one temporary folder, cleared before the run and removed after it. The session's clock is a
// fixed one that moves only when the put loop advances it.
double Seconds(Steady::time_point since) { return std::chrono::duration<double>(Steady::now() - since).count(); }

// The fixed seed makes each run produce the same revisions, so figures from different runs are
// comparable. The text carries over from one round to the next, which makes every revision a small
// change to the one before it.
std::vector<std::string> MakeRevisions(int lines, int count) {
  std::mt19937 rng(99);
  std::vector<std::string> text;
  for (int i = 0; i < lines; ++i)
    text.push_back("  result = step(" + std::to_string(i) + ", " + std::to_string(rng() % 1000) + ");\n");
  std::vector<std::string> revisions;
  for (int r = 0; r < count; ++r) {
    if (r > 0) {
      // For 10000 lines this replaces 50 lines, then the loops below insert 5 and erase 5. A line
      // can be picked twice, so 50 is the upper bound.
      for (int e = 0; e < lines / 200; ++e) text[rng() % text.size()] = "  edited(" + std::to_string(rng()) + ");\n";
      for (int e = 0; e < lines / 2000; ++e)
        text.insert(text.begin() + static_cast<long>(rng() % text.size()), "  added(" + std::to_string(r) + ");\n");
      // As many lines are erased as were inserted, so every revision has the same line count and
      // the modulo never meets an empty text.
      for (int e = 0; e < lines / 2000; ++e) text.erase(text.begin() + static_cast<long>(rng() % text.size()));
    }
    std::string joined;
    for (const auto& l : text) joined += l;
    revisions.push_back(joined);
  }
  return revisions;
}

}  // namespace

int main() {
  const int kRevisions = 200;
  const std::vector<std::string> revisions = MakeRevisions(10000, kRevisions);
  std::uintmax_t total = 0;
  for (const auto& r : revisions) total += r.size();
  const std::string dir = (std::filesystem::temp_directory_path() / "vexal-cms-bench").string();
  // A run that stopped early leaves its archive behind; without this the new revisions would be
  // added to it and 1.1 would not be the first text.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/CMS");
  FileSystem& fs = RealFileSystem();
  FixedClock clock(946684800);
  YesPrompt prompt;
  Silent output;
  cms::CmsSession session{fs, clock, prompt, output, "bench", dir + "/CMS", {}};
  session.options.journalWaitMs = 1;

  auto start = Steady::now();
  for (const auto& text : revisions) {
    // Each check-in is dated a minute after the one before, whatever the real speed of the loop.
    clock.Advance(60);
    // Writing the working file is inside the timed span here and in the ci loop alike, so both
    // per-revision figures carry that cost.
    std::ignore = fs.WriteFile(dir + "/work.c", text);
    cms::PutRequest r;
    r.file = dir + "/work.c";
    r.flags = cms::kPutKeepSource | cms::kPutQuiet;
    if (!cms::Put(session, r)) {
      std::printf("put failed\n");
      return 1;
    }
  }
  const double putTime = Seconds(start);
  cms::GetRequest g;
  g.file = dir + "/work.c";
  // The first put makes revision 1.1, which is why the result is compared with revisions[0].
  g.revision = "1.1";
  g.flags = cms::kGetRevision | cms::kGetOverwrite | cms::kGetQuiet;
  g.output = dir + "/oldest.c";
  start = Steady::now();
  const bool got = cms::Get(session, g);
  const double getTime = Seconds(start);
  std::string oldest;
  std::ignore = fs.ReadFile(dir + "/oldest.c", oldest);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The fetched file is in its working form, so the expected text goes through StoredToWorking
  // before the comparison. The time is averaged over the puts: 2 s for 200 revisions prints as 10
  // ms.
  std::printf("CMS, 10000 lines, %d revisions: put %.2f ms per revision, get of 1.1 %.2f ms (%s), archive %ju bytes "
              "for %ju bytes of revisions\n",
              kRevisions, putTime * 1000 / kRevisions, getTime * 1000, got && oldest == cms::StoredToWorking(revisions[0]) ? "exact" : "WRONG",
              static_cast<std::uintmax_t>(std::filesystem::file_size(dir + "/CMS/work.c")), total);

  // Both programs are needed, ci to build the archive and co to read the old revision back.
  if (!ProgramAnswers(RealProcessRunner(), "ci") || !ProgramAnswers(RealProcessRunner(), "co")) {
    std::printf("classic revision-control tool: not installed\n");
  } else {
    std::filesystem::create_directories(dir + "/classic");
    const std::string work = dir + "/classic/work.c";
    start = Steady::now();
    for (const auto& text : revisions) {
      std::ignore = fs.WriteFile(work, text);
      ProcessSpec ci;
      ci.program = "ci";
      // The -l keeps a locked, writable work.c for the next round, -f checks in even an unchanged
      // text, and -m with -t- supply the message and description so that ci does not stop to ask
      // for them.
      ci.args = {"-q", "-f", "-l", "-mrevision", "-t-bench", work};
      ci.workDir = dir + "/classic";
      ci.stdoutPath = "/dev/null";
      ci.stderrPath = dir + "/classic/ci.err";
      std::ignore = RealProcessRunner().Run(ci);
    }
    const double ciTime = Seconds(start);
    ProcessSpec co;
    co.program = "co";
    // The -p option sends revision 1.1 to standard output, redirected below to oldest.c, so work.c
    // is left alone.
    co.args = {"-q", "-p1.1", work};
    co.workDir = dir + "/classic";
    co.stdoutPath = dir + "/classic/oldest.c";
    start = Steady::now();
    std::ignore = RealProcessRunner().Run(co);
    const double coTime = Seconds(start);
    std::string theirs;
    std::ignore = fs.ReadFile(dir + "/classic/oldest.c", theirs);
    // With an error code, file_size reports a missing archive through its return value and does
    // not throw out of main.
    std::error_code ignored;
    std::printf("ci/co, the same revisions:      ci %.2f ms per revision, co of 1.1 %.2f ms (%s), archive %ju bytes\n",
                ciTime * 1000 / kRevisions, coTime * 1000, theirs == revisions[0] ? "exact" : "differs",
                static_cast<std::uintmax_t>(std::filesystem::file_size(dir + "/classic/work.c,v", ignored)));
  }
  std::filesystem::remove_all(dir);
  return 0;
}
