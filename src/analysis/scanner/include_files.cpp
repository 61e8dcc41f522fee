// Finding and reading the files that #include lines name.
#include "analysis/scanner/include_files.h"

#include <cctype>

#include "editor/language/c_lexical.h"
#include "platform/file_system.h"

namespace vexal::analysis {

// Turns an #include line into the bytes of a file. The name is cut out of the line, its kind is
// checked against the follow flags, and the joined paths are tried in order through the options'
// FileSystem until one can be read. SplitIncludePath makes the folder list for that search from a
// single string. UpperPath folds case and slashes, so two spellings of one path compare equal.
std::string UpperPath(std::string p) {
  for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

}  // namespace

bool IncludeTarget(std::string_view line, std::size_t hash, std::string& name, bool& quoted) {
  std::size_t after;
  if (ClassifyDirective(line, hash, &after) != Directive::Include) return false;
  std::size_t s = SkipBlanks(line, after);
  if (s >= line.size()) return false;
  char open = line[s];
  char close = open == '"' ? '"' : open == '<' ? '>' : 0;
  if (!close) return false;
  // A name without its closing mark or with nothing between the marks is refused before the
  // outputs are touched, so name and quoted are set only when the result is true.
  std::size_t e = line.find(close, s + 1);
  if (e == std::string_view::npos || e == s + 1) return false;
  name.assign(line.substr(s + 1, e - s - 1));
  quoted = open == '"';
  return true;
}

std::optional<IncludeFile> ReadInclude(std::string_view line, std::size_t hash, const std::string& including,
                                       const IncludeOptions& includes) {
  std::string name;
  bool quoted;
  if (!includes.files || !IncludeTarget(line, hash, name, quoted)) return std::nullopt;
  if (!(includes.flags & (quoted ? kFollowQuotedIncludes : kFollowAngleIncludes))) return std::nullopt;
  std::vector<std::string> candidates;
  // For "b.h" included from "src/a.c" the first candidate is "src/b.h"; an including path without
  // a folder leaves plain "b.h".
  if (quoted) candidates.push_back(Join(FolderOf(including), name));
  for (const auto& f : includes.folders) candidates.push_back(Join(f, name));
  for (const auto& c : candidates) {
    IncludeFile file{c, {}};
    if (!includes.files->ReadFile(c, file.bytes)) return file;  // else: not there, try the next folder
  }
  return std::nullopt;
}

std::vector<std::string> SplitIncludePath(std::string_view path) {
  std::vector<std::string> folders;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find_first_of(";,", at);
    if (end == std::string_view::npos) end = path.size();
    // Empty pieces are dropped: "a;;b," gives "a" and "b".
    if (end > at) folders.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return folders;
}

}  // namespace vexal::analysis
