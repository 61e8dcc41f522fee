// The sampling profiler's counts and its report. Each sample is one stopped thread of the
// debuggee: the function holding its instruction pointer gets a direct hit, the functions of
// the first frames of its frame-pointer chain a hit in the call chain, and code of a DLL counts
// for that DLL. The counts are copies (names and source files included), so the report can be
// written after the run's debug information has gone.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "debugger/dbginfo/debug_info.h"

namespace vexal::debugger {

inline constexpr int kProfileFrames = 5;  // frames of the chain looked at per sample

// The report's "Generated" date: the local date and time of `when`, as "Fri Dec 18 23:00:00 2026".
[[nodiscard]] std::string ReportDate(std::time_t when);
// The report as the file holds it: CR LF line ends.
[[nodiscard]] std::string ReportFileBytes(const std::string& report);

class Profile {
 public:
  // One thread stopped at `eip` with the frame pointer `ebp`; `read` reads the debuggee.
  void Sample(dbginfo::DebugInfo& info, std::uint32_t eip, std::uint32_t ebp, const dbginfo::MemoryReader& read);
  // One stop of the debuggee (its threads are then sampled one by one).
  void CountStop() { ++stops_; }
  [[nodiscard]] std::uint32_t Stops() const { return stops_; }
  [[nodiscard]] bool HasSamples() const { return !functions_.empty(); }
  // The text of "profile.info"; nothing when no function has a sample.
  [[nodiscard]] std::optional<std::string> Report(const std::string& commandLine, const std::string& generated) const;

  struct FunctionCounts {
    std::string name;
    std::string sourceFile;  // of its module
    std::uint32_t inside = 0, chain = 0;
  };
  // By module number and start address.
  const std::map<std::pair<std::uint32_t, std::uint32_t>, FunctionCounts>& Functions() const { return functions_; }
  const std::map<std::string, std::uint32_t>& Dlls() const { return dlls_; }

 private:
  FunctionCounts& CountsOf(dbginfo::DebugInfo& info, const dbginfo::DbgFunction& f);
  const dbginfo::DbgFunction* FunctionAt(dbginfo::DebugInfo& info, std::uint32_t address);
  bool CountDll(const dbginfo::DebugInfo& info, std::uint32_t address);

  std::map<std::pair<std::uint32_t, std::uint32_t>, FunctionCounts> functions_;
  std::map<std::string, std::uint32_t> dlls_;
  std::uint32_t stops_ = 0;
};

}  // namespace vexal::debugger
