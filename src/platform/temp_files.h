// The temporary files WriteFileAtomic leaves behind when its process is killed between the
// write and the rename. Each one is named after the machine and the process that made it, so a
// later operation can remove the leftovers of this machine's dead processes. A folder may be
// shared by several machines: another machine's files are never touched, since whether their
// process still runs cannot be known from here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexal {

class FileSystem;

struct TempFileOwner {
  std::string machine;  // as made safe for a file name by MachineNameForFiles
  std::uint32_t process = 0;
};

// Letters, digits and '-' kept (others become '-'), at most 32 characters; never empty.
[[nodiscard]] std::string MachineNameForFiles(std::string_view machine);

// "~vx<machine>_<process>_<serial>.tmp"
[[nodiscard]] std::string TempFileName(const TempFileOwner& owner, unsigned serial);

// The owner named in a temporary file's name; nothing for any other name, including the older
// temporaries that named no machine.
[[nodiscard]] std::optional<TempFileOwner> TempFileOwnerOf(std::string_view name);

// Removes the temporaries in `dir` made on this machine by processes that are gone; returns how
// many were removed. A folder that cannot be listed, and a file that cannot be removed, are left.
int RemoveStaleTemporaries(FileSystem& fs, const std::string& dir);

}  // namespace vexal
