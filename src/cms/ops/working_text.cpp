// Working-file text conversions; see working_text.h.
#include "cms/ops/working_text.h"

#include "cms/archive/line_ends.h"
#include "cms/archive/uuencode.h"

namespace vexal::cms {

// A binary file is uuencoded before its line ends are converted for storage, and decoding is the
// one step on the way back that can fail.
std::string StoredContent(const std::string& working, bool binary, const std::string& module) {
  return WorkingToStored(binary ? UuEncode(working, module) : working);
}

bool WorkingContent(const std::string& stored, bool binary, std::string& bytes, std::string& error) {
  if (!binary) {
    bytes = StoredToWorking(stored);
    return true;
  }
  return UuDecode(stored, bytes, error);
}

}  // namespace vexal::cms
