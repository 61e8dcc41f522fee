// The checks shared by the configuration pages.
#include "project/config/config_checks.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/file_system.h"

namespace vexal::project::config {

// Checks and reshapes text typed into configuration fields. Trimmed is the shared first step for
// numbers, command lines and folder lists. The parsers answer with nullopt on unusable input and
// leave the message to the caller; only FindCommandProgram looks at the file system.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<long> ParseFieldNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // An empty field or a lone sign has no digits.
  if (i == t.size()) return std::nullopt;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
  // strtol reports overflow only through errno and does not clear it on success, so an old value
  // must be reset first. The digit check above is needed because strtol would accept "12abc" as
  // 12.
  errno = 0;
  const long value = std::strtol(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

// The range is tested on the long, before the cast could cut it down: 8 stays 8, while 0 and 9
// give 4.
int TabSizeOf(long number) {
  constexpr int kFallbackTabSize = 4;
  return number >= 1 && number <= 8 ? static_cast<int>(number) : kFallbackTabSize;
}

bool WellFormedFileName(const std::string& name) {
  std::size_t i = 0;
  for (;;) {
    if (name.compare(i, 2, ".\\") == 0) i += 2;
    else if (name.compare(i, 3, "..\\") == 0) i += 3;
    else break;
  }
  if (name.size() < 2) return false;
  int dots = 0;
  // Starts after the leading parts, so their dots do not use up the one allowed: "..\a.c" passes
  // and "a.b.c" fails at its second dot. After such a part k is at least 2, which rules out a
  // drive colon.
  for (std::size_t k = i; k < name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    if (std::isalnum(c) || c == '_' || c == '-' || c == '\\' || c == '~') continue;
    if (c == '.' && ++dots <= 1) continue;
    if (c == ':' && k == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    return false;
  }
  return true;
}

std::optional<std::string> FindCommandProgram(FileSystem& files, const std::string& commandLine) {
  const std::string line = Trimmed(commandLine);
  // A program path with blanks in it: quoted, or the whole line naming the file.
  if (line.size() > 1 && line[0] == '"') {
    const auto close = line.find('"', 1);
    // Without a closing quote, the rest of the line is taken as the path.
    const std::string quoted = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (files.Exists(quoted) && !files.IsDirectory(quoted)) return quoted;
    return std::nullopt;
  }
  // Tried before splitting, so "C:\My Tools\make" is found whole instead of being cut at "C:\My".
  if (line.find(' ') != std::string::npos && files.Exists(line) && !files.IsDirectory(line)) return line;
  const std::string program = line.substr(0, line.find(' '));
  if (program.empty()) return std::nullopt;
  if (files.Exists(program) && !files.IsDirectory(program)) return program;
  if (program.find_first_of(";.") == std::string::npos) {
    const std::string withExtension = program + ".EXE";
    if (files.Exists(withExtension)) return withExtension;
  }
  return std::nullopt;
}

// Trimming first keeps a ";" from appearing at either end: " a  b " gives "a;b".
std::string BlanksToSemicolons(const std::string& text) {
  std::string out;
  bool inBlanks = false;
  for (char c : Trimmed(text)) {
    if (c == ' ' || c == '\t') {
      if (!inBlanks) out += ';';
      inBlanks = true;
    } else {
      out += c;
      inBlanks = false;
    }
  }
  return out;
}

std::string SeparatorsToBlanks(std::string text) {
  for (char& c : text)
    if (c == ',' || c == ';') c = ' ';
  return text;
}

}  // namespace vexal::project::config
