// Diagnostics of the compiler family in the line grammar the build runner reads:
//   "Error C:\SRC\X.C: 12 undeclared identifier"      (a message about a file and line)
//   "Warning C:\SRC\X.C: 7 assignment makes pointer from integer"
// A message that concerns no line of a file names the file (or the tool) with line 0, which the
// runner lists but does not navigate to.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexal::toolchain {

enum class Severity { Error, Warning };

struct Diagnostic {
  Severity severity = Severity::Error;
  std::string file;  // absolute path, backslashes
  int line = 0;
  std::string text;
};

// "Error <file>: <line> <text>", no line end.
std::string FormatDiagnostic(const Diagnostic& d);

// Turns a path as the compiler saw it into the absolute Windows path to report.
using PathResolver = std::function<std::string(const std::string&)>;

// Reads one message of the embedded compiler: optional "In file included from ..." lines, then
// "<file>:<line>: error: <text>", "<file>: error: <text>" or "tcc: error: <text>" (and the same
// with "warning"). `fallbackFile` is named when the message names no file.
Diagnostic ReadCompilerMessage(std::string_view message, const std::string& fallbackFile,
                               const PathResolver& resolve);

// Forward slashes to backslashes.
std::string ToBackslashes(std::string path);

}  // namespace vexal::toolchain
