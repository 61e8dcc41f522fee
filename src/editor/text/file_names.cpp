// Extensions and backup names of paths; see file_names.h.
#include "editor/text/file_names.h"

namespace vexal {

namespace {
// A colon also ends a folder part, so in "C:A.B" the last component starts at 2; with no separator
// it starts at 0.
std::size_t LastComponentStart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\:");
  return slash == std::string_view::npos ? 0 : slash + 1;
}
}  // namespace

std::string_view ExtensionOf(std::string_view path) {
  const std::size_t start = LastComponentStart(path);
  const std::size_t dot = path.rfind('.');
  // A dot left of the last component belongs to a folder: in "a.b/c" the dot is at 1 but the
  // component starts at 4.
  if (dot == std::string_view::npos || dot < start) return {};
  return path.substr(dot + 1);
}

std::string BackupName(std::string_view path) {
  const std::size_t start = LastComponentStart(path);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start) return std::string(path) + ".~";
  return std::string(path.substr(0, dot)) + ".~" + std::string(path.substr(dot + 1, 2));
}

}  // namespace vexal
