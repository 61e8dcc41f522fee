// The profiler's stop of the debuggee: each of its threads in turn is suspended, its
// instruction and frame pointers go to the profile, and it is resumed.
#include <cstdio>

#include "debugger/win32/debug_session.h"

namespace vexal::debugger {

namespace {
constexpr DWORD kFailed = static_cast<DWORD>(-1);
constexpr DWORD kSampleContext = CONTEXT_CONTROL | CONTEXT_INTEGER;

std::string ErrorText(const char* format) {
  char text[128];
  std::snprintf(text, sizeof text, format, static_cast<int>(GetLastError()));
  return text;
}
}  // namespace

void DebugSession::SampleThreads() {
  Profile& profile = *options_.profile;
  profile.CountStop();
  auto read = [this](std::uint32_t a, std::span<std::uint8_t> out) { return Read(a, out); };
  for (const auto& [id, thread] : threads_) {
    if (SuspendThread(thread) == kFailed) {
      // A thread on its way out may refuse (access denied); that one is simply not sampled.
      if (GetLastError() != ERROR_ACCESS_DENIED && !sampleFailureTold_) {
        sampleFailureTold_ = true;
        events_.Notice(ErrorText("Unable to stop debuggee: error code %d\n"));
      }
      continue;
    }
    CONTEXT c{};
    c.ContextFlags = kSampleContext;
    if (GetThreadContext(thread, &c)) profile.Sample(info_, c.Eip, c.Ebp, read);
    if (ResumeThread(thread) == kFailed && !sampleFailureTold_) {
      sampleFailureTold_ = true;
      events_.Notice(ErrorText("Unable to resume debuggee: error code %d\n"));
    }
  }
}

}  // namespace vexal::debugger
