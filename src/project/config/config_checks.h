// The small checks the configuration pages share: numbers typed into a field, well-formed file
// names, a program named by the first word of a command line, folders that must exist.
#pragma once
#include <optional>
#include <string>

namespace vexal {
class FileSystem;
}

namespace vexal::project::config {

// A decimal number with an optional leading sign (blanks around it allowed); nothing otherwise.
std::optional<long> ParseFieldNumber(const std::string& text);

// The tab size a field's number stands for: outside 1..8 it falls back to 4.
int TabSizeOf(long number);

// The help page's file-name rule: after leading ".\\" and "..\\" parts only letters, digits,
// "_", "-", "\\" and "~", at most one ".", a colon only after a drive letter, two characters
// at least.
bool WellFormedFileName(const std::string& name);

// The program a make command line starts: its first blank-delimited word, tried as typed and,
// when it holds neither ";" nor ".", with ".EXE" appended. Nothing when neither exists.
std::optional<std::string> FindCommandProgram(FileSystem& files, const std::string& commandLine);

// Trims blanks at both ends.
std::string Trimmed(const std::string& text);

// Runs of blanks become one ";" (include folders typed with blanks between them).
std::string BlanksToSemicolons(const std::string& text);

// "," and ";" become blanks (the linker's library list).
std::string SeparatorsToBlanks(std::string text);

}  // namespace vexal::project::config
