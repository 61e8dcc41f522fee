/*
 * Turns a profile's counts into report text, writes it to profile.info in a single call and
 * returns the path, telling the user itself when there is nothing to report or the file cannot be
 * written.
 */
#include "debugger/win32/profile_report_file.h"

#include <windows.h>

#include <ctime>

#include "platform/prompt.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

std::string WriteProfileReport(const Profile& profile, const SessionOptions& run) {
  const std::string command = DebugSession::QuotedCommandLine(run.program, run.arguments);
  std::optional<std::string> text = profile.Report(command, ReportDate(std::time(nullptr)));
  if (!text) {
    App().prompt->ShowInfo("No profile information available");
    return {};
  }
  // An empty directory gives ".\profile.info".
  const std::string path = (run.directory.empty() ? std::string(".") : run.directory) + "\\profile.info";
  const std::string bytes = ReportFileBytes(*text);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  // The && keeps WriteFile away from an invalid handle, and a short write counts as a failure.
  bool ok = file != INVALID_HANDLE_VALUE &&
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) {
    App().prompt->ShowError("Impossible to write " + path);
    return {};
  }
  return path;
}

}  // namespace vexal::debugger
