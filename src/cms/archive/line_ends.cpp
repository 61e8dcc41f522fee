// Line-end translation of CMS files; see line_ends.h.
#include "cms/archive/line_ends.h"

namespace vexal::cms {

std::string DiskToLogical(std::string_view disk) {
  std::string out;
  out.reserve(disk.size());
  for (size_t i = 0; i < disk.size(); ++i) {
    if (disk[i] == '\r' && i + 1 < disk.size() && disk[i + 1] == '\n') continue;
    out += disk[i];
  }
  return out;
}

std::string LogicalToDisk(std::string_view logical) {
  std::string out;
  out.reserve(logical.size() + logical.size() / 16);
  for (char c : logical) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace vexal::cms
