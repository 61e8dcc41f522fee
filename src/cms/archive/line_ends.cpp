// Line-end translation of CMS files and working files; see line_ends.h.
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

std::string LogicalToDisk(std::string_view logical) { return StoredToWorking(logical); }

std::string WorkingToStored(std::string_view working) {
  std::string out;
  out.reserve(working.size());
  size_t pendingCr = 0;  // CRs not yet known to end a line
  for (char c : working) {
    if (c == '\r') {
      ++pendingCr;
      continue;
    }
    if (c != '\n') out.append(pendingCr, '\r');
    pendingCr = 0;
    out += c;
  }
  out.append(pendingCr, '\r');
  return out;
}

std::string StoredToWorking(std::string_view stored) {
  std::string out;
  out.reserve(stored.size() + stored.size() / 16);
  size_t pos = 0;
  while (pos < stored.size()) {
    size_t lf = stored.find('\n', pos);
    if (lf == std::string_view::npos) {
      out.append(stored.substr(pos));
      break;
    }
    out.append(stored.substr(pos, lf - pos));
    out += "\r\n";
    pos = lf + 1;
  }
  return out;
}

bool HoldsCrLf(std::string_view text) { return text.find("\r\n") != std::string_view::npos; }

}  // namespace vexal::cms
