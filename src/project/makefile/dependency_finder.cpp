// Running the compiler's dependency mode, several sources at a time.
#include "project/makefile/dependency_finder.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace vexal::project {
namespace {

// A name no other run (of this or another program) is using at the same moment.
std::string RunToken() {
  // Sources are compiled on several threads at once, so the counter must be atomic: two runs
  // drawing the same number would write and delete each other's temporary file.
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  // The counter keeps the runs of one process apart, the salt separates processes. A salt of
  // 1234567 gives "34567_0", then "34567_1".
  return std::to_string(salt % 100000) + "_" + std::to_string(counter++);
}

// Blank lines are dropped, a last line without a line feed is kept, and both LF and CRLF endings
// are accepted.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The compiler writes a blank of a path as "\ ", as make reads it; the writer escapes for
    // itself, so the path is taken back to its plain form.
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == ' ') continue;
      plain += line[i];
    }
    if (!plain.empty()) lines.push_back(plain);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// The runner and the file system are held by reference, so they must outlive this object, and Find
// calls them from several threads at once. Zero parallel runs count as one.
CompilerDependencyFinder::CompilerDependencyFinder(ProcessRunner& runner, FileSystem& files, std::string root,
                                                   std::string tempFolder, unsigned parallelRuns)
    : runner_(runner), files_(files), root_(std::move(root)), tempFolder_(std::move(tempFolder)),
      parallel_(parallelRuns == 0 ? 1 : parallelRuns) {}

DependencyRun CompilerDependencyFinder::RunOne(const std::string& source, const std::vector<std::string>& includes,
                                               const std::string& temp) {
  DependencyRun run;
  if (!files_.Exists(source)) return run;
  ProcessSpec spec;
  spec.program = root_ + "\\bin\\ocm.exe";
  spec.args = {"-M", "-Fo" + temp};
  spec.detached = true;
  for (const auto& folder : includes) spec.args.push_back("-I" + folder);
  spec.args.push_back(source);
  // Taken before the start, so DependencyFailureText can show the command even when the process
  // never ran.
  run.commandLine = BuildWindowsCommandLine(spec.program, spec.args);
  run.ran = true;
  ProcessResult r = runner_.Run(spec);
  if (!r.started || r.exitCode != 0) {
    run.failed = true;
    run.errorCode = r.started ? r.exitCode : -1;
  } else {
    std::string bytes;
    if (!files_.ReadFile(temp, bytes)) run.lines = Lines(bytes);
  }
  (void)files_.Remove(temp);
  return run;
}

std::vector<DependencyRun> CompilerDependencyFinder::Find(const std::vector<std::string>& sources,
                                                          const std::vector<std::string>& includes) {
  std::vector<DependencyRun> runs(sources.size());
  std::atomic<std::size_t> next{0};
  auto work = [&]() noexcept {
    // The atomic increment hands each index to one thread. Each thread writes only its own slot of
    // the presized vector, so no lock is needed and the results keep the order of the sources.
    for (std::size_t i; (i = next++) < sources.size();) {
      try {
        std::string temp = tempFolder_ + "\\vxdep" + RunToken() + ".tmp";
        runs[i] = RunOne(sources[i], includes, temp);
      } catch (...) {
        // An exception leaving a thread would end the program. Setting both flags also keeps this
        // case apart from a missing source, where `ran` stays false.
        runs[i].ran = runs[i].failed = true;
      }
    }
  };
  {
    // The calling thread works too, so 4 parallel runs and 10 sources start 3 extra threads. With
    // no sources none start and work() returns at once.
    auto threads = static_cast<unsigned>(std::min<std::size_t>(parallel_, sources.size()));
    // The jthread destructor joins, so the enclosing block must close before `runs` is returned:
    // the workers hold references to it and to `next`.
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }  // every run has ended here
  return runs;
}

std::string DependencyFailureText(const DependencyRun& run) {
  return "Impossible to execute\n" + run.commandLine + "\nto find out the dependencies.\nError code " +
         std::to_string(run.errorCode);
}

}  // namespace vexal::project
