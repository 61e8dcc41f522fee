#include "debugger/win32/profile_report_file.h"

#include <windows.h>

#include <ctime>

#include "platform/prompt.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {
std::string Now() {
  std::time_t t = std::time(nullptr);
  char text[64] = {};
  if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", local);
  return text;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

std::string WriteProfileReport(const Profile& profile, const SessionOptions& run) {
  std::optional<std::string> text = profile.Report(DebugSession::QuotedCommandLine(run.program, run.arguments), Now());
  if (!text) {
    App().prompt->ShowInfo("No profile information available");
    return {};
  }
  const std::string path = (run.directory.empty() ? std::string(".") : run.directory) + "\\profile.info";
  const std::string bytes = WithCrLf(*text);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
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
