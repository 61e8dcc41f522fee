// Comparing the contents of two folders; see directory_compare.h.
#include "utils/compare/directory_compare.h"

#include <algorithm>
#include <set>

namespace vexal::compare {

namespace {

// Lists the files of two folders through FileSystem, keeps the names that fit each side's pattern,
// and splits them by looking each name up in the other side's set. Names go into the sets
// upper-cased, so "a.txt" and "A.TXT" are one name, and the sets' order makes the result lists
// sorted. A listing error ends the comparison and is returned as text.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::set<std::string> Names(FileSystem& fs, const std::string& dir, const std::string& pattern, std::string& error) {
  std::set<std::string> names;
  std::vector<DirEntry> entries;
  if (FileError e = fs.ListDirectory(dir, entries)) {
    error = dir + ": " + e.message;
    return names;
  }
  const std::string p = pattern.empty() ? "*.*" : pattern;
  for (const DirEntry& entry : entries) {
    if (entry.isDirectory || !MatchesPattern(entry.name, p)) continue;
    std::string upper;
    for (char c : entry.name) upper += Upper(c);
    names.insert(upper);
  }
  return names;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // "*.*" matches names without a dot too, as it always has on this platform.
  if (pattern == "*.*") return true;
  // starP is the last '*' met and starN the first character it has not swallowed. On a mismatch
  // that star takes one more character and matching resumes behind it: for "aab" against "*ab",
  // 'b' fails on the second 'a', so starN becomes 1 and "ab" then fits.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

DirectoryComparison CompareDirectories(FileSystem& fs, const std::string& dir1, const std::string& pattern1,
                                       const std::string& dir2, const std::string& pattern2) {
  DirectoryComparison out;
  if (!fs.IsDirectory(dir1) || !fs.IsDirectory(dir2)) {
    out.error = fs.IsDirectory(dir1) ? dir1 + " is a directory, but " + dir2 + " is not"
                                     : dir2 + " is a directory, but " + dir1 + " is not";
    return out;
  }
  std::set<std::string> a = Names(fs, dir1, pattern1, out.error);
  // The error text is the only sign of failure, as an empty set also means that no name matched.
  if (!out.error.empty()) return out;
  std::set<std::string> b = Names(fs, dir2, pattern2, out.error);
  if (!out.error.empty()) return out;
  for (const auto& name : a) (b.count(name) ? out.both : out.onlyFirst).push_back(name);
  for (const auto& name : b)
    if (!a.count(name)) out.onlySecond.push_back(name);
  return out;
}

}  // namespace vexal::compare
