// The compiler's diagnostic lines and the results list of a build: parsing one line into file,
// line and text, splitting the diagnostics file into list lines (with its size limits),
// wrapping long lines with " + " continuations, and the result lines.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::project {

struct Diagnostic {
  std::string file;   // full path, upper case
  int line = 0;       // 1-based
  std::string text;   // "[%d]:%s" for compiler messages, "warning ..." for tool messages
};

// `folder` resolves relative file names (the make folder, where make ran).
std::optional<Diagnostic> ParseDiagnostic(std::string_view line, const std::string& folder);

inline constexpr std::size_t kDiagnosticsLimit = 32701;  // characters read in all
inline constexpr std::size_t kDiagnosticLineLimit = 1401;  // characters without a line feed

struct DiagnosticsText {
  std::vector<std::string> lines;
  bool tooBig = false;  // reading stopped at a limit ("Message file %s too big")
};
DiagnosticsText SplitDiagnostics(std::string_view bytes);

// The pieces a list line is cut into so that each fits (`fits` measures a text); the rest of
// a cut line is prefixed by " + ".
std::vector<std::string> WrapListLine(const std::string& line, const std::function<bool(std::string_view)>& fits);

// The message of list line `index`: back to its first line, then every " + " continuation
// appended. `first` receives the index of the message's first line.
std::string JoinContinuations(const std::vector<std::string>& lines, std::size_t index, std::size_t* first = nullptr);

// "%s built sucessfully. (%3.1f sec)."
std::string BuiltSuccessfullyLine(const std::string& target, std::int64_t milliseconds);
// "Compilation + link time:%3.1f sec, Return code: %d"
std::string BuildTimeLine(std::int64_t milliseconds, int exitCode);
// A failed make that wrote no diagnostics.
std::string MakeFailedLine(int exitCode);

// The list lines of a finished build: success only when make exited 0 and wrote nothing.
std::vector<std::string> BuildResultLines(const DiagnosticsText& diagnostics, const std::string& target,
                                          std::int64_t milliseconds, int exitCode);

}  // namespace vexal::project
