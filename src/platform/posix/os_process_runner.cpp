// Starting outside programs with their arguments as a list, by posix_spawn: no command
// interpreter ever sees user text.
#include "platform/process_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
// Run queues the redirections as file actions, lays the words out as a null-ended array, starts
// the child with this process's environment and blocks until it ends.
extern char** environ;

namespace vexal {

namespace {

class OsProcessRunner : public ProcessRunner {
 public:
  ProcessResult Run(const ProcessSpec& spec) override {
    ProcessResult result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, spec.stdinPath.empty() ? "/dev/null" : spec.stdinPath.c_str(),
                                     O_RDONLY, 0);
    if (!spec.stdoutPath.empty())
      posix_spawn_file_actions_addopen(&actions, 1, spec.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Actions run in the child in the order added, so this must follow the opening of stdout:
    // descriptor 2 then copies the redirected descriptor 1.
    if (spec.stderrToStdout)
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else if (!spec.stderrPath.empty())
      posix_spawn_file_actions_addopen(&actions, 2, spec.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    // Added last, so relative redirection paths are still resolved from the caller's folder.
    if (!spec.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.workDir.c_str());
    std::vector<std::string> words;
    words.push_back(spec.program);
    words.insert(words.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
    // These pointers reach into `words`, which must not change until the spawn has returned.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, spec.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      result.error = "cannot start " + spec.program + ": " + std::strerror(rc);
      return result;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.started = true;
    // An exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }
};

}  // namespace

ProcessRunner& RealProcessRunner() {
  static OsProcessRunner runner;
  return runner;
}

}  // namespace vexal
