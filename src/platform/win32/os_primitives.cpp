// The platform's C library calls on Windows; see os_primitives.h.
#include "platform/os_primitives.h"

namespace vexal {

std::tm LocalCalendarTime(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}

std::tm UtcCalendarTime(std::time_t t) {
  std::tm tm{};
  gmtime_s(&tm, &t);
  return tm;
}

bool SeekFile(std::FILE* f, std::uint64_t offset) {
  return _fseeki64(f, static_cast<long long>(offset), SEEK_SET) == 0;
}

const char* NullDevicePath() { return "NUL"; }

}  // namespace vexal
