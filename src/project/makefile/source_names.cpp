// Derived names of a project file.
#include "project/makefile/source_names.h"

#include <algorithm>

namespace vexal::project {

// Turns file list entries into the paths, object names and macro names of the makefile by plain
// string work, without looking at the disk. Most helpers first cut the entry down with BaseName,
// so dots in folder names do not count as extensions.
std::string LowerAscii(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

std::string UpperAscii(std::string t) {
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return t;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

std::string BaseName(const std::string& entry) {
  auto slash = entry.find_last_of('\\');
  return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

std::string FileType(const std::string& entry) {
  std::string base = BaseName(entry);
  auto dot = base.find_last_of('.');
  return dot == std::string::npos ? std::string() : LowerAscii(base.substr(dot + 1));
}

// Only the last extension goes: "src\a.tab.c" with ".obj" gives "a.tab.obj". The folder is dropped
// too, so callers that need it must add it again.
std::string WithExtension(const std::string& name, const std::string& extension) {
  std::string base = BaseName(name);
  auto dot = base.find_last_of('.');
  return (dot == std::string::npos ? base : base.substr(0, dot)) + extension;
}

std::string ObjectName(const std::string& entry) { return LowerAscii(WithExtension(entry, ".obj")); }

std::string SourcePath(const std::string& sourcesDir, const std::string& entry) {
  // A backslash anywhere marks an entry with its own path, which is not joined to the source
  // folder.
  if (entry.find('\\') != std::string::npos) return LowerAscii(entry);
  return LowerAscii(sourcesDir + "\\" + entry);
}

std::string DependencyMacroName(const std::string& entry) {
  std::string base = BaseName(entry);
  std::replace(base.begin(), base.end(), '.', '_');
  return UpperAscii(base);
}

}  // namespace vexal::project
