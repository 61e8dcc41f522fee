// Starting outside programs with their arguments as a list. The command line is built by the
// C run-time's quoting rules and handed to CreateProcess directly; no command interpreter ever
// sees user text.
#include "platform/process_runner.h"

#include <windows.h>

namespace vexal {

namespace {

// Starts one program, waits for it to end and reports its exit code or an error text. Run opens
// the redirect files first, passes their handles with the quoted command line to CreateProcessA,
// and closes them once the child is done. They are opened inheritable, since the child can use
// them only by inheriting them. An empty input path becomes the NUL device, so the child reads end
// of file at once.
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
    // Checked before anything starts, so a program never runs with its requested output lost.
    if ((!spec.stdoutPath.empty() && out == INVALID_HANDLE_VALUE) ||
        (!spec.stderrPath.empty() && err == INVALID_HANDLE_VALUE)) {
      result.error = "cannot create the output file";
    } else {
      si.hStdInput = in;
      si.hStdOutput = out != INVALID_HANDLE_VALUE ? out : GetStdHandle(STD_OUTPUT_HANDLE);
      // Sharing one handle keeps both streams on one file position, so neither overwrites the
      // other.
      si.hStdError = spec.stderrToStdout ? si.hStdOutput
                                         : (err != INVALID_HANDLE_VALUE ? err : GetStdHandle(STD_ERROR_HANDLE));
      PROCESS_INFORMATION pi{};
      const DWORD flags = spec.detached ? DETACHED_PROCESS : CREATE_NO_WINDOW;
      // CreateProcessA takes a writable, zero-terminated buffer, not a constant string.
      std::vector<char> buf(line.begin(), line.end());
      buf.push_back(0);
      // The first try takes the program as an exact path. The second passes no path, so Windows
      // takes the name from the command line and searches its usual folders and PATH.
      if (CreateProcessA(spec.program.c_str(), buf.data(), nullptr, nullptr, TRUE, flags, nullptr,
                         spec.workDir.empty() ? nullptr : spec.workDir.c_str(), &si, &pi) ||
          CreateProcessA(nullptr, buf.data(), nullptr, nullptr, TRUE, flags, nullptr,
                         spec.workDir.empty() ? nullptr : spec.workDir.c_str(), &si, &pi)) {
        // Without this wait the exit code would read as STILL_ACTIVE (259).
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

}  // namespace

ProcessRunner& RealProcessRunner() {
  static OsProcessRunner runner;
  return runner;
}

}  // namespace vexal
