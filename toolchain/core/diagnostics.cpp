// Conversion of the embedded compiler's messages into the family's diagnostic line grammar.
#include "toolchain/core/diagnostics.h"

#include <cctype>

namespace vexal::toolchain {

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string out = d.severity == Severity::Error ? "Error " : "Warning ";
  out += d.file;
  out += ": ";
  out += std::to_string(d.line);
  out += ' ';
  out += d.text;
  return out;
}

std::string ToBackslashes(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

namespace {

// Finds ": error: " or ": warning: " (the first of them) in `line`.
bool FindSeverity(std::string_view line, std::size_t& at, std::size_t& len, Severity& sev) {
  std::size_t e = line.find(": error: ");
  std::size_t w = line.find(": warning: ");
  if (e == std::string_view::npos && w == std::string_view::npos) return false;
  if (w == std::string_view::npos || (e != std::string_view::npos && e < w)) {
    at = e, len = 9, sev = Severity::Error;
  } else {
    at = w, len = 11, sev = Severity::Warning;
  }
  return true;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

Diagnostic ReadCompilerMessage(std::string_view message, const std::string& fallbackFile,
                               const PathResolver& resolve) {
  // The message proper is its last line; the lines before it tell where it was included from.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
  std::size_t nl = message.rfind('\n');
  std::string_view line = nl == std::string_view::npos ? message : message.substr(nl + 1);

  Diagnostic d;
  d.file = fallbackFile;
  std::size_t at = 0, len = 0;
  if (!FindSeverity(line, at, len, d.severity)) {
    d.text = std::string(line);
    return d;
  }
  d.text = std::string(line.substr(at + len));
  std::string_view where = line.substr(0, at);
  std::size_t colon = where.rfind(':');
  if (colon != std::string_view::npos && AllDigits(where.substr(colon + 1))) {
    d.line = std::stoi(std::string(where.substr(colon + 1, 9)));
    where = where.substr(0, colon);
  }
  if (!where.empty() && where != "tcc") d.file = resolve(std::string(where));
  return d;
}

}  // namespace vexal::toolchain
