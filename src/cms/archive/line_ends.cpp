// Line-end translation of CMS files; see line_ends.h.
#include "cms/archive/line_ends.h"

namespace vexal::cms {

std::string DiskToLogical(std::string_view disk) {
  std::string out;
  out.reserve(disk.size());
  size_t pos = 0;
  while (pos < disk.size()) {
    size_t cr = disk.find("\r\n", pos);
    if (cr == std::string_view::npos) {
      out.append(disk.substr(pos));
      break;
    }
    out.append(disk.substr(pos, cr - pos));
    pos = cr + 1;  // the LF is copied with the next piece
  }
  return out;
}

std::string LogicalToDisk(std::string_view logical) {
  std::string out;
  out.reserve(logical.size() + logical.size() / 16);
  size_t pos = 0;
  while (pos < logical.size()) {
    size_t lf = logical.find('\n', pos);
    if (lf == std::string_view::npos) {
      out.append(logical.substr(pos));
      break;
    }
    out.append(logical.substr(pos, lf - pos));
    out += "\r\n";
    pos = lf + 1;
  }
  return out;
}

}  // namespace vexal::cms
