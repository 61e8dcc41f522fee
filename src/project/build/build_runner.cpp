// The steps of one build on the worker.
#include "project/build/build_runner.h"

#include <cmath>

#include "project/makefile/make_quoting.h"
#include "project/makefile/makefile_text.h"
#include "project/makefile/source_names.h"

namespace vexal::project {

// Turns a project record into a snapshot and runs make once from it. The user-interface thread
// claims the runner with TryBegin; Run then removes the old diagnostics file, starts make, waits
// for it and builds the result lines from what it wrote. The threads meet in three members: state_
// and stop_ are atomic, while running_ is touched only under processGuard_.
BuildSnapshot SnapshotOf(const ProjectRecord& p) {
  const ProjectState& s = p.stored.state;
  BuildSnapshot b;
  b.projectName = s.name;
  // A program path with a blank in it ("C:\\Program Files\\...\\make.exe") is one word.
  std::string lower = LowerAscii(s.makeName);
  // The size test keeps the subtraction from wrapping around on short names. "make.exe -k" does
  // not end in ".exe", so it is split into program and argument.
  bool wholePath = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".exe") == 0 &&
                   s.makeName.find('"') == std::string::npos;
  auto words = wholePath ? std::vector<std::string>{s.makeName} : SplitArguments(s.makeName);
  b.makeProgram = words.empty() ? "make" : words.front();
  for (std::size_t i = 1; i < words.size(); ++i) b.makeArgs.push_back(words[i]);
  for (auto& w : SplitArguments(s.makeArgs)) b.makeArgs.push_back(w);
  b.makeDir = s.makeDir;
  // With no error file set, make folder "C:\P" and project "demo" give "C:\P\demo.err"; an empty
  // make folder gives ".\demo.err".
  b.errorFile = s.errorFile.empty()
                    ? (s.makeDir.empty() ? std::string(".") : s.makeDir) + "\\" + BaseName(s.name) + ".err"
                    : s.errorFile;
  b.target = s.exe;
  return b;
}

BuildRunner::BuildRunner(FileSystem& files, Clock& clock, std::function<std::unique_ptr<MakeProcess>()> makeProcess)
    : files_(files), clock_(clock), makeProcess_(std::move(makeProcess)) {}

// The compare-and-exchange lets one caller through. stop_ is cleared only after winning, so a
// refused call cannot wipe out a stop meant for the running build.
bool BuildRunner::TryBegin(BuildState next) {
  BuildState idle = BuildState::Idle;
  if (!state_.compare_exchange_strong(idle, next)) return false;
  stop_ = false;
  return true;
}

// The flag is set before the lock is taken: if running_ is still null here, Run finds the flag
// once it has published the process.
void BuildRunner::RequestStop() {
  stop_ = true;
  std::lock_guard lock(processGuard_);
  if (running_) running_->Stop();
}

BuildOutcome BuildRunner::Run(const BuildSnapshot& b) {
  // Resets the state on every way out, exceptions included. Being declared before the process, it
  // is destroyed after it, so no new build begins while the old process object exists.
  struct BackToIdle {
    BuildRunner& r;
    ~BackToIdle() { r.state_ = BuildState::Idle; }
  } idle{*this};
  state_ = BuildState::Making;
  BuildOutcome out;
  (void)files_.Remove(b.errorFile);
  if (!files_.IsDirectory(b.makeDir)) {
    out.error = "The make directory " + b.makeDir + "\ndoes not exist.\nImpossible to run make\n";
    return out;
  }
  std::unique_ptr<MakeProcess> process = makeProcess_();
  ProcessSpec spec;
  spec.program = b.makeProgram;
  spec.args = b.makeArgs;
  spec.workDir = b.makeDir;
  spec.stderrPath = b.errorFile;
  std::string why;
  double start = clock_.MonotonicSeconds();
  if (stop_ || !process->Start(spec, why)) {
    out.error = stop_ ? "Build stopped" : "Impossible to execute '" + BuildWindowsCommandLine(spec.program, spec.args) + "'";
    if (!why.empty() && !stop_) out.error += "\n" + why;
    return out;
  }
  out.started = true;
  {
    std::lock_guard lock(processGuard_);
    running_ = process.get();
  }
  if (stop_) process->Stop();  // asked for while it was starting
  out.exitCode = process->Wait();
  {
    // Cleared under the lock before the process is destroyed, so RequestStop cannot call through a
    // dangling pointer.
    std::lock_guard lock(processGuard_);
    running_ = nullptr;
  }
  out.stopped = stop_.exchange(false);
  out.milliseconds = static_cast<std::int64_t>(std::llround((clock_.MonotonicSeconds() - start) * 1000.0));
  std::string bytes;
  if (!files_.ReadFile(b.errorFile, bytes)) out.diagnostics = SplitDiagnostics(bytes);
  out.resultLines = BuildResultLines(out.diagnostics, b.target, out.milliseconds, out.exitCode);
  if (out.stopped) out.resultLines.insert(out.resultLines.begin(), "Build stopped");
  return out;
}

}  // namespace vexal::project
