// Grep: a text searched in every file of a folder (and, on request, its subfolders) whose
// name matches one of a list of masks, giving the matching lines. A file that several masks
// match is searched once. Each hit holds the file's
// full path, so a result list stays right whatever folder is current later.
//
// A literal text (and the literal part every match of an expression must contain) is looked
// for in the whole file at once with a fast substring search; only the lines holding it are
// matched further, so most of a large tree is never split into lines at all.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexal {
class FileSystem;
}

namespace vexal::grep {

// Bits of the `Grep` setting.
inline constexpr std::uint16_t kGrepCaseSensitive = 0x002;
inline constexpr std::uint16_t kGrepSubfolders = 0x008;
inline constexpr std::uint16_t kGrepRegex = 0x040;
inline constexpr std::uint16_t kGrepWholeWords = 0x080;
inline constexpr std::uint16_t kGrepMultiple = 0x100;

inline constexpr const char* kDefaultMasks = "*.c *.h";

struct GrepRequest {
  std::uint16_t flags = kGrepCaseSensitive;
  std::string masks;      // separated by blanks; kDefaultMasks when empty
  std::string text;
  std::string directory;  // searched as given (no change of the current folder)
};

struct GrepHit {
  std::string file;        // full path: the directory as given joined with the names below it
  std::uint32_t line = 0;  // 1-based
  std::string text;        // as in the file
};

struct GrepResult {
  std::vector<GrepHit> hits;
  std::vector<std::string> files;       // each file with at least one hit
  std::vector<std::string> unreadable;  // files that could not be read, with the reason
  std::uint32_t filesSearched = 0;
  std::uint32_t binarySkipped = 0;      // files holding NUL bytes are not text
  bool malformed = false;               // the expression did not compile
  std::string error;                    // its message
};

// Whether `name` matches the mask ("*" any run, "?" one character; case ignored).
bool MaskMatches(std::string_view mask, std::string_view name);

// Runs the search. `progress`, when set, is told each folder as it is entered. With more
// than one thread the files are read and searched in parallel (the file system must allow
// concurrent reads); the result is the same, in the same order.
GrepResult RunGrep(FileSystem& files, const GrepRequest& request,
                   const std::function<void(const std::string&)>& progress = {}, unsigned threads = 1);

// "[%s:%d] %s": the file shown relative to `currentDirectory` when it lies in it (in full
// otherwise), in lower case, and the line without its leading blanks and tabs.
std::string FormatHit(const GrepHit& hit, const std::string& currentDirectory);
// "Searching for '%s' in '%s': %d hits."
std::string FormatTitle(const std::string& text, const std::string& masks, std::size_t hits);

}  // namespace vexal::grep
