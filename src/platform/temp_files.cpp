// Naming and clearing away WriteFileAtomic's temporaries; see temp_files.h.
#include "platform/temp_files.h"

#include <vector>

#include "platform/file_system.h"

namespace vexal {

namespace {

// Names temporary files after their maker and later clears away those whose maker is gone.
// TempFileName and TempFileOwnerOf are two halves of one format, so a change to one needs the same
// change in the other. RemoveStaleTemporaries lists a folder, parses each file name back to its
// owner, and deletes a file only when the machine matches and the process no longer runs.
constexpr std::string_view kPrefix = "~vx";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kMachineLimit = 32;

bool IsDigits(std::string_view s) {
  // Ten digits are enough for 4294967295, the largest 32-bit number, and keep std::stoull in
  // TempFileOwnerOf from overflowing.
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsMachineChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Computer names are compared without regard to case on Windows.
bool SameMachine(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

std::string MachineNameForFiles(std::string_view machine) {
  std::string safe;
  for (char c : machine.substr(0, kMachineLimit)) safe += IsMachineChar(c) ? c : '-';
  return safe.empty() ? std::string("-") : safe;
}

std::string TempFileName(const TempFileOwner& owner, unsigned serial) {
  return std::string(kPrefix) + MachineNameForFiles(owner.machine) + "_" + std::to_string(owner.process) + "_" +
         std::to_string(serial) + std::string(kSuffix);
}

std::optional<TempFileOwner> TempFileOwnerOf(std::string_view name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return std::nullopt;
  std::string_view body = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // Split from the right: "PC1_4120_7" gives serial 7, then process 4120, then machine PC1. A
  // machine part that still holds '_' fails the character check below.
  const std::size_t serialAt = body.rfind('_');
  if (serialAt == std::string_view::npos || !IsDigits(body.substr(serialAt + 1))) return std::nullopt;
  body = body.substr(0, serialAt);
  const std::size_t processAt = body.rfind('_');
  if (processAt == std::string_view::npos || processAt == 0) return std::nullopt;
  const std::string_view process = body.substr(processAt + 1), machine = body.substr(0, processAt);
  if (!IsDigits(process) || machine.size() > kMachineLimit) return std::nullopt;
  for (char c : machine)
    if (!IsMachineChar(c)) return std::nullopt;
  const unsigned long long pid = std::stoull(std::string(process));
  // Ten digits can still be too large: 9999999999 passes IsDigits but would be cut to a wrong
  // process number by the cast.
  if (pid > 0xFFFFFFFFull) return std::nullopt;
  return TempFileOwner{std::string(machine), static_cast<std::uint32_t>(pid)};
}

int RemoveStaleTemporaries(FileSystem& fs, const std::string& dir) {
  std::vector<DirEntry> entries;
  if (dir.empty() || fs.ListDirectory(dir, entries)) return 0;
  const TempFileOwner self = fs.TemporaryOwner();
  const char separator = dir.find('\\') != std::string::npos ? '\\' : '/';
  const bool endsWithSeparator = dir.back() == '/' || dir.back() == '\\';
  int removed = 0;
  for (const auto& entry : entries) {
    if (entry.isDirectory) continue;
    const auto owner = TempFileOwnerOf(entry.name);
    // Names that are already safe pass through MachineNameForFiles unchanged, so applying it to
    // our own name again does no harm.
    if (!owner || !SameMachine(owner->machine, MachineNameForFiles(self.machine))) continue;
    // This also spares the temporaries this process is writing now.
    if (fs.ProcessRunning(owner->process)) continue;
    const std::string path = endsWithSeparator ? dir + entry.name : dir + separator + entry.name;
    // A FileError that tests false means success, so only real deletions are counted.
    if (!fs.Remove(path)) ++removed;
  }
  return removed;
}

}  // namespace vexal
