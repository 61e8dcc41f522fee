// The platform's C library calls on POSIX; see os_primitives.h.
#include "platform/os_primitives.h"

#include <sys/types.h>

namespace vexal {

std::tm LocalCalendarTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm UtcCalendarTime(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

bool SeekFile(std::FILE* f, std::uint64_t offset) { return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0; }

const char* NullDevicePath() { return "/dev/null"; }

}  // namespace vexal
