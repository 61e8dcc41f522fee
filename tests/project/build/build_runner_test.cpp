// The build runner with a make process that the test plays.
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "platform/memory_file_system.h"
#include "project/build/build_runner.h"

namespace vexal::project {
namespace {

// Lets a test decide how make behaves and see what the runner asked of it. The runner's factory
// creates ScriptedMake objects that all refer to this one Script, so a test sets the fields before
// Run and reads seen afterwards. Start writes the diagnostics file, Wait moves the clock and gives
// the exit code, and Stop releases a blocked Wait. The mutex and condition variable carry running
// to the test thread and stopped to the worker.
struct Script {
  bool starts = true;
  int exitCode = 0;
  std::string diagnostics;
  bool blockUntilStopped = false;
  ProcessSpec seen;
  std::mutex m;
  std::condition_variable cv;
  bool stopped = false, running = false;
};

class ScriptedMake : public MakeProcess {
 public:
  ScriptedMake(Script& s, MemoryFileSystem& fs, FixedClock& clock) : s_(s), fs_(fs), clock_(clock) {}
  bool Start(const ProcessSpec& spec, std::string& error) override {
    // Recorded before the starts check, so the request is kept even when the start fails.
    s_.seen = spec;
    if (!s_.starts) {
      error = "error 2";
      return false;
    }
    // Written during Start, after the runner has deleted the old file, so the runner finds these
    // diagnostics once Wait returns.
    fs_.Put(spec.stderrPath, s_.diagnostics);
    std::lock_guard lock(s_.m);
    s_.running = true;
    s_.cv.notify_all();
    return true;
  }
  int Wait() override {
    std::unique_lock lock(s_.m);
    // The predicate also covers a Stop that came first: stopped is already true and the wait ends
    // at once.
    if (s_.blockUntilStopped) s_.cv.wait(lock, [&] { return s_.stopped; });
    // Two seconds on the fixed clock are the source of the 2000 milliseconds and "2.0 sec" in the
    // expectations.
    clock_.Advance(2);
    return s_.stopped ? 130 : s_.exitCode;
  }
  void Stop() override {
    std::lock_guard lock(s_.m);
    s_.stopped = true;
    s_.cv.notify_all();
  }

 private:
  Script& s_;
  MemoryFileSystem& fs_;
  FixedClock& clock_;
};

class BuildRunnerTest : public ::testing::Test {
 protected:
  MemoryFileSystem fs;
  FixedClock clock{100};
  Script script;
  // Declared after fs, clock and script, which the factory uses; the factory reads script when
  // called, so tests may change it after construction.
  BuildRunner runner{fs, clock, [this] { return std::make_unique<ScriptedMake>(script, fs, clock); }};
  BuildSnapshot snapshot;
  void SetUp() override {
    ProjectRecord p;
    p.stored.state.name = "two";
    p.stored.state.makeName = "C:\\Program Files\\ocm\\bin\\make.exe";
    p.stored.state.makeDir = "C:\\W\\ocm";
    p.stored.state.exe = "two.exe";
    snapshot = SnapshotOf(p);
    fs.MakeDirectory("C:\\W\\ocm");
    fs.Put("C:\\W\\ocm\\two.err", "old diagnostics");
  }
};

TEST_F(BuildRunnerTest, AQuietMakeThatExitsZeroIsASuccess) {
  ASSERT_TRUE(runner.TryBegin());
  EXPECT_FALSE(runner.TryBegin()) << "one build at a time";
  auto out = runner.Run(snapshot);
  EXPECT_EQ(runner.state(), BuildState::Idle);
  EXPECT_TRUE(out.started);
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(out.milliseconds, 2000);
  EXPECT_EQ(out.resultLines, (std::vector<std::string>{"two.exe built sucessfully. (2.0 sec)."}));
  EXPECT_EQ(script.seen.program, "C:\\Program Files\\ocm\\bin\\make.exe");
  EXPECT_EQ(script.seen.workDir, "C:\\W\\ocm");
  // The record names no diagnostics file, so the path is the make folder plus the project name and
  // .err.
  EXPECT_EQ(script.seen.stderrPath, "C:\\W\\ocm\\two.err");
}

TEST_F(BuildRunnerTest, ExitCodesAndDiagnosticsReachTheList) {
  struct Case {
    int code;
    std::string diagnostics;
    std::vector<std::string> lines;
  } cases[] = {
      {2, "Error c:\\w\\a.c: 3 'y' undeclared\n", {"Error c:\\w\\a.c: 3 'y' undeclared", "Compilation + link time:2.0 sec, Return code: 2"}},
      {2, "", {MakeFailedLine(2), "Compilation + link time:2.0 sec, Return code: 2"}},
      {0, "Warning c:\\w\\a.c: 3 unused\n", {"Warning c:\\w\\a.c: 3 unused", "Compilation + link time:2.0 sec, Return code: 0"}},
  };
  // The clock runs on between the cases, from 100 to 102, 104 and 106, yet each reports 2.0
  // seconds because only the difference counts. A warning with exit code 0 gives the time line,
  // not the success line.
  for (const auto& c : cases) {
    script.exitCode = c.code;
    script.diagnostics = c.diagnostics;
    auto out = runner.Run(snapshot);
    EXPECT_EQ(out.resultLines, c.lines) << c.code;
  }
}

TEST_F(BuildRunnerTest, FailingToStartOrAMissingMakeFolderIsSaid) {
  script.starts = false;
  auto out = runner.Run(snapshot);
  EXPECT_FALSE(out.started);
  EXPECT_EQ(out.exitCode, -1);
  // The program is quoted because its path contains blanks; rfind at position 0 compares only the
  // beginning.
  EXPECT_EQ(out.error.rfind("Impossible to execute '\"C:\\Program Files\\ocm\\bin\\make.exe\"'", 0), 0u) << out.error;
  // The scripted Start returns before its Put, so nothing recreates the file.
  EXPECT_FALSE(fs.Has("C:\\W\\ocm\\two.err")) << "the old diagnostics are deleted when a build starts";
  snapshot.makeDir = "C:\\GONE";
  out = runner.Run(snapshot);
  EXPECT_EQ(out.error, "The make directory C:\\GONE\ndoes not exist.\nImpossible to run make\n");
  EXPECT_EQ(runner.state(), BuildState::Idle);
}

TEST_F(BuildRunnerTest, StopEndsTheRunningMake) {
  script.blockUntilStopped = true;
  ASSERT_TRUE(runner.TryBegin());
  BuildOutcome out;
  std::thread worker([&] { out = runner.Run(snapshot); });
  {
    // The inner block gives up script.m before RequestStop, since ScriptedMake::Stop locks the
    // same mutex. Waiting for running makes sure there is a started process to stop.
    std::unique_lock lock(script.m);
    script.cv.wait(lock, [&] { return script.running; });
  }
  EXPECT_EQ(runner.state(), BuildState::Making);
  runner.RequestStop();
  // The worker writes out, so it may be read only after the join.
  worker.join();
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(out.resultLines.front(), "Build stopped");
  EXPECT_EQ(runner.state(), BuildState::Idle);
}

}  // namespace
}  // namespace vexal::project
