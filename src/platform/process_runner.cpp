// Starting outside programs with their arguments as a list. On Windows the command line is
// built by the C run-time's quoting rules and handed to CreateProcess directly; no command
// interpreter ever sees user text. Natively the program is started with posix_spawn.
#include "platform/process_runner.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
extern char** environ;
#endif

namespace vexal {

std::string QuoteWindowsArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
    } else if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
      out += '"';
      backslashes = 0;
    } else {
      out.append(backslashes, '\\');
      out += c;
      backslashes = 0;
    }
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string BuildWindowsCommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteWindowsArgument(program);
  for (const auto& a : args) {
    line += ' ';
    line += QuoteWindowsArgument(a);
  }
  return line;
}

namespace {

#ifdef _WIN32

HANDLE OpenRedirect(const std::string& path, bool forWriting) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  if (forWriting)
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  return CreateFileA(path.empty() ? "NUL" : path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class OsProcessRunner : public ProcessRunner {
 public:
  ProcessResult Run(const ProcessSpec& spec) override {
    ProcessResult result;
    std::string line = BuildWindowsCommandLine(spec.program, spec.args);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES | (spec.hideWindow ? STARTF_USESHOWWINDOW : 0);
    si.wShowWindow = SW_HIDE;
    HANDLE in = OpenRedirect(spec.stdinPath, false);
    HANDLE out = spec.stdoutPath.empty() ? INVALID_HANDLE_VALUE : OpenRedirect(spec.stdoutPath, true);
    HANDLE err = spec.stderrPath.empty() ? INVALID_HANDLE_VALUE : OpenRedirect(spec.stderrPath, true);
    if ((!spec.stdoutPath.empty() && out == INVALID_HANDLE_VALUE) ||
        (!spec.stderrPath.empty() && err == INVALID_HANDLE_VALUE)) {
      result.error = "cannot create the output file";
    } else {
      si.hStdInput = in;
      si.hStdOutput = out != INVALID_HANDLE_VALUE ? out : GetStdHandle(STD_OUTPUT_HANDLE);
      si.hStdError = spec.stderrToStdout ? si.hStdOutput
                                         : (err != INVALID_HANDLE_VALUE ? err : GetStdHandle(STD_ERROR_HANDLE));
      PROCESS_INFORMATION pi{};
      std::vector<char> buf(line.begin(), line.end());
      buf.push_back(0);
      if (CreateProcessA(spec.program.c_str(), buf.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         spec.workDir.empty() ? nullptr : spec.workDir.c_str(), &si, &pi) ||
          CreateProcessA(nullptr, buf.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                         spec.workDir.empty() ? nullptr : spec.workDir.c_str(), &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        result.started = true;
        result.exitCode = static_cast<int>(code);
      } else {
        result.error = "cannot start " + spec.program + " (error " + std::to_string(GetLastError()) + ")";
      }
    }
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    return result;
  }
};

#else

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
    if (spec.stderrToStdout)
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else if (!spec.stderrPath.empty())
      posix_spawn_file_actions_addopen(&actions, 2, spec.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!spec.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, spec.workDir.c_str());
    std::vector<std::string> words;
    words.push_back(spec.program);
    words.insert(words.end(), spec.args.begin(), spec.args.end());
    std::vector<char*> argv;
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
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
  }
};

#endif

}  // namespace

ProcessRunner& RealProcessRunner() {
  static OsProcessRunner runner;
  return runner;
}

}  // namespace vexal
