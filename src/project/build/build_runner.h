// One build: make runs in the make folder with its standard error in the diagnostics file,
// on a worker thread the caller provides; the state (idle, generating, making) and the stop
// request are shared with the user-interface thread. The worker works on a snapshot of what
// the build needs, so the project may be read and edited meanwhile.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "project/build/diagnostics.h"
#include "project/model/project_record.h"

namespace vexal::project {

enum class BuildState : int { Idle = 0, Generating = 1, Making = 2 };

// A make process that can be stopped with everything it started.
class MakeProcess {
 public:
  virtual ~MakeProcess() = default;
  // False, with the reason, when it could not be started.
  [[nodiscard]] virtual bool Start(const ProcessSpec& spec, std::string& error) = 0;
  virtual int Wait() = 0;   // until it ends; its exit code
  virtual void Stop() = 0;  // ends it and its children; Wait then returns
};

struct BuildSnapshot {
  std::string projectName;
  std::string makeProgram;              // full path of make
  std::vector<std::string> makeArgs;    // after the program
  std::string makeDir;
  std::string errorFile;                // the diagnostics file
  std::string target;                   // for the success line
};

// The snapshot of a project: the make program is the first word of "MakeName" (or "make"),
// the words after it and "MakeArgs" are its arguments.
BuildSnapshot SnapshotOf(const ProjectRecord& project);

struct BuildOutcome {
  bool started = false;
  bool stopped = false;
  int exitCode = -1;
  std::int64_t milliseconds = 0;
  std::string error;                    // why it did not run, for the user
  DiagnosticsText diagnostics;
  std::vector<std::string> resultLines; // what the output list shows
};

class BuildRunner {
 public:
  BuildRunner(FileSystem& files, Clock& clock, std::function<std::unique_ptr<MakeProcess>()> makeProcess);

  BuildState state() const { return state_.load(); }
  // Idle -> Making, on the user-interface thread; false when a build or a generation runs.
  [[nodiscard]] bool TryBegin(BuildState next = BuildState::Making);
  void End() { state_ = BuildState::Idle; }
  // Runs the build (on the worker); the state returns to idle at the end.
  BuildOutcome Run(const BuildSnapshot& snapshot);
  // Stops the running make; nothing when none runs.
  void RequestStop();
  bool StopRequested() const { return stop_.load(); }

 private:
  FileSystem& files_;
  Clock& clock_;
  std::function<std::unique_ptr<MakeProcess>()> makeProcess_;
  std::atomic<BuildState> state_{BuildState::Idle};
  std::atomic<bool> stop_{false};
  std::mutex processGuard_;
  MakeProcess* running_ = nullptr;  // owned by Run while it waits
};

}  // namespace vexal::project
