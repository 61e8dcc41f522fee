// Header dependencies of sources, found by running the compiler in dependency mode:
//   <root>\bin\ocm.exe -M -Fo<temporary file> -I<folder>... <source>
// Each run gets a temporary file of its own, deleted afterwards, so runs may go in parallel.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/process_runner.h"

namespace vexal::project {

struct DependencyRun {
  bool ran = false;       // false: the source does not exist, nothing was run
  bool failed = false;    // could not start, or a non-zero exit code
  int errorCode = 0;      // the exit code, or the system's code when it did not start
  std::string commandLine;
  std::vector<std::string> lines;  // one dependency per line, end of line removed
};

class DependencyFinder {
 public:
  virtual ~DependencyFinder() = default;
  // One result per source, in the same order.
  virtual std::vector<DependencyRun> Find(const std::vector<std::string>& sources,
                                          const std::vector<std::string>& includeFolders) = 0;
};

class CompilerDependencyFinder : public DependencyFinder {
 public:
  // Temporary files go into `tempFolder`; `parallelRuns` compilers run at a time.
  CompilerDependencyFinder(ProcessRunner& runner, FileSystem& files, std::string compilerRoot, std::string tempFolder,
                           unsigned parallelRuns);
  std::vector<DependencyRun> Find(const std::vector<std::string>& sources,
                                  const std::vector<std::string>& includeFolders) override;

 private:
  DependencyRun RunOne(const std::string& source, const std::vector<std::string>& includes, const std::string& temp);
  ProcessRunner& runner_;
  FileSystem& files_;
  std::string root_, tempFolder_;
  unsigned parallel_;
};

// "Impossible to execute\n%s\nto find out the dependencies.\nError code %d"
std::string DependencyFailureText(const DependencyRun& run);

}  // namespace vexal::project
