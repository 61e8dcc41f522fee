// vexal-cli profile PROGRAM [ARGS...]: runs a program under Vexal's sampling profiler (the same
// debugging run as the IDE's "Profiler") to its end, writes the report "profile.info" into the
// current directory and prints it. A halt at an exception is reported and the program goes on.
// Exit code: the program's; 2 when the run could not start or the program has no debug
// information.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"

#ifdef _WIN32
#include <atomic>

#include "debugger/profiler/profile.h"
#include "debugger/win32/debug_session.h"
#endif

namespace {

#ifdef _WIN32

using namespace vexal::debugger;

class ProfileRunEvents final : public SessionEvents {
 public:
  void Log(const std::string& line) override {
    if (line.rfind("Exception:", 0) == 0) std::printf("%s\n", line.c_str());
  }
  void OutputString(const std::string&) override {}
  bool EntryReached() override { return true; }
  void Halted(const StopInfo& stop) override {
    if (!stop.text.empty()) std::printf("%s\n", stop.text.c_str());
    halted = true;
  }
  void Finished(int exitCode) override {
    std::printf("Finished. Return code %d\n", exitCode);
    std::fflush(stdout);
    finished = true;
  }
  void Failed(const std::string& message) override { std::printf("%s\n", message.c_str()); }
  void Notice(const std::string& message) override { std::printf("%s\n", message.c_str()); }

  std::atomic<bool> halted{false}, finished{false};
};

int RunProfile(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << "usage: vexal-cli profile PROGRAM [ARGS...]\n";
    return 2;
  }
  SessionOptions options;
  options.program = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) options.arguments += (i > 1 ? " " : "") + args[i];
  options.shareStandardHandles = true;
  Profile profile;
  options.profile = &profile;
  ProfileRunEvents events;
  DebugSession session(events);
  std::string error;
  if (!session.Start(options, error)) {
    std::printf("%s\n", error.c_str());
    return 2;
  }
  while (session.Active()) {
    Sleep(20);
    if (events.halted.exchange(false)) (void)session.Resume();
  }
  session.Stop();
  if (!session.HasDebugInfo()) {
    std::printf("No debug information in exe file\n");
    return 2;
  }
  const std::string command = DebugSession::QuotedCommandLine(options.program, options.arguments);
  std::optional<std::string> text = profile.Report(command, ReportDate(std::time(nullptr)));
  if (!text) {
    std::printf("No profile information available\n");
  } else {
    std::ofstream out("profile.info", std::ios::binary);
    out << ReportFileBytes(*text);
    if (!out) std::printf("Impossible to write profile.info\n");
    std::fwrite(text->data(), 1, text->size(), stdout);
  }
  std::fflush(stdout);
  return events.finished ? session.ExitCode() : 2;
}

#else

int RunProfile(const std::vector<std::string>&) {
  std::cerr << "vexal-cli profile samples programs under the Win32 debugging interface: use the Windows build\n";
  return 2;
}

#endif

}  // namespace

VEXAL_CLI_COMMAND("profile", "profile PROGRAM [ARGS...]   run a program under the sampling profiler, report in profile.info", RunProfile);
