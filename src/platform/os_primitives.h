// The few C library calls whose names differ between the platforms. Each platform folder
// (posix/, win32/) implements them; the shared code calls only these names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace vexal {

std::tm LocalCalendarTime(std::time_t t);  // in the machine's time zone
std::tm UtcCalendarTime(std::time_t t);

// Moves `f` to `offset` bytes from its start; offsets past 2 GB work too.
[[nodiscard]] bool SeekFile(std::FILE* f, std::uint64_t offset);

// The device that swallows whatever is written to it.
const char* NullDevicePath();

}  // namespace vexal
