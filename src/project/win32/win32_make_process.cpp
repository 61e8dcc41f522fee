// The make process of a build.
#include "project/win32/win32_make_process.h"

#include <vector>

namespace vexal::project::win32 {
namespace {

// Runs make as a hidden child process with redirected standard handles, waits for its exit code
// and can end it early. Start opens the inheritable handles, creates the job and the suspended
// process, joins the two and lets make run; Wait and Stop then work on the stored handles, which
// the destructor closes. An empty path or a read request opens the NUL device, while a named
// output file is emptied first.
HANDLE OpenForChild(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};  // default security, inheritable
  if (write && !path.empty())
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  return CreateFileA("NUL", write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

Win32MakeProcess::~Win32MakeProcess() {
  if (process_) CloseHandle(process_);
  // Closing the last handle of the job also ends whatever still runs in it, because of the limit
  // set in Start.
  if (job_) CloseHandle(job_);
}

bool Win32MakeProcess::Start(const ProcessSpec& spec, std::string& error) {
  HANDLE err = OpenForChild(spec.stderrPath, true);
  if (err == INVALID_HANDLE_VALUE) {
    error = "Unable to open messages file " + spec.stderrPath + " for writing";
    return false;
  }
  HANDLE in = OpenForChild({}, false);
  HANDLE out = OpenForChild({}, true);  // make's listing of its commands is not kept
  job_ = CreateJobObjectA(nullptr, nullptr);
  if (job_) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  si.hStdInput = in;
  // If NUL could not be opened, make's normal output joins its error output.
  si.hStdOutput = out != INVALID_HANDLE_VALUE ? out : err;
  si.hStdError = err;
  std::string line = BuildWindowsCommandLine(spec.program, spec.args);
  // CreateProcessA takes a writable command line, hence the copy with its own terminator.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back(0);
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessA(spec.program.c_str(), buffer.data(), nullptr, nullptr, TRUE,
                           CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW | CREATE_SUSPENDED | NORMAL_PRIORITY_CLASS, nullptr,
                           spec.workDir.empty() ? nullptr : spec.workDir.c_str(), &si, &pi);
  // Read before the CloseHandle calls, which could change the last error.
  DWORD code = ok ? 0 : GetLastError();
  // The child has inherited its own handles, so these copies are closed whether or not it started.
  CloseHandle(err);
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!ok) {
    error = "Error code " + std::to_string(code);
    return false;
  }
  // Make is still suspended, so it cannot start a compiler before it belongs to the job.
  if (job_) AssignProcessToJobObject(job_, pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  return true;
}


int Win32MakeProcess::Wait() {
  // The result is -1 when nothing was started or the exit code cannot be read.
  if (!process_) return -1;
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process_, &code)) return -1;
  return static_cast<int>(code);
}

void Win32MakeProcess::Stop() {
  // Both calls end make with exit code 1. Without a job only make itself is ended, not its
  // children.
  if (job_) TerminateJobObject(job_, 1);
  else if (process_) TerminateProcess(process_, 1);
}

}  // namespace vexal::project::win32
