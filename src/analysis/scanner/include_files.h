// The files #include lines name: which lines are followed ("IncludeFlags"), where the files are
// searched (beside the including file for quoted names, then the include folders) and how they
// are read.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal {
class FileSystem;
}

namespace vexal::analysis {

// "IncludeFlags" bits.
inline constexpr std::uint32_t kFollowQuotedIncludes = 1;
inline constexpr std::uint32_t kFollowAngleIncludes = 2;

struct IncludeOptions {
  std::uint32_t flags = 0;              // kFollow... bits
  std::vector<std::string> folders;     // searched in order
  FileSystem* files = nullptr;          // how include files are read
};

struct IncludeFile {
  std::string path;
  std::string bytes;
};

// The file named by the #include line `line` (its "#" at `hash`), read when the options follow
// that kind of line and the file is found; nothing otherwise.
std::optional<IncludeFile> ReadInclude(std::string_view line, std::size_t hash, const std::string& including,
                                       const IncludeOptions& includes);
// The name in an #include line and whether it was written with quotes.
bool IncludeTarget(std::string_view line, std::size_t hash, std::string& name, bool& quoted);
// The folders of an include path as the settings keep it, separated by ";" (or ",").
std::vector<std::string> SplitIncludePath(std::string_view path);
// A path folded for comparing: upper case, "/" separators.
std::string UpperPath(std::string path);

}  // namespace vexal::analysis
