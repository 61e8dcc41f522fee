// Files as the core sees them. The real implementation writes through the operating system;
// tests use MemoryFileSystem, which can also fail a chosen write to show what a crash leaves.
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temp_files.h"

namespace vexal {

struct [[nodiscard]] FileError {
  enum Kind { None, NotFound, AccessDenied, IsDirectory, Exists, Locked, Other };
  Kind kind = None;
  std::string message;  // the system's text, for the user
  explicit operator bool() const { return kind != None; }  // true when there is an error
  static FileError Ok() { return {}; }
};

// Drops the result of a clean-up whose failure the caller can do nothing about (removing a
// temporary file, putting an attribute back), so that every other dropped result stands out.
inline void IgnoreFailure(const FileError&) {}

struct FileInfo {
  std::uint64_t size = 0;
  std::time_t modified = 0;  // seconds since 1970, UTC
  bool isDirectory = false;
  bool readOnly = false;
};

struct DirEntry {
  std::string name;  // the last path component only
  bool isDirectory = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual FileError ReadFile(const std::string& path, std::string& bytes) = 0;
  // Writes to a new file in the same folder, flushes it to disk and then moves it over `path`:
  // whatever happens, `path` holds either the old or the new bytes whole.
  virtual FileError WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
  // Plain write (create or truncate); for files nobody relies on surviving a crash.
  virtual FileError WriteFile(const std::string& path, std::string_view bytes) = 0;
  virtual FileError AppendFile(const std::string& path, std::string_view bytes) = 0;
  // Creates `path` only when it does not exist yet (the test and the creation are one step).
  virtual FileError CreateExclusive(const std::string& path, std::string_view bytes) = 0;
  virtual FileError Remove(const std::string& path) = 0;
  // Moves `from` over `to`, replacing it.
  virtual FileError Rename(const std::string& from, const std::string& to) = 0;
  // (Not named CopyFile: windows.h makes that a macro.)
  virtual FileError Copy(const std::string& from, const std::string& to) = 0;
  virtual FileError MakeDirectory(const std::string& path) = 0;  // parents included
  virtual std::optional<FileInfo> Stat(const std::string& path) = 0;
  virtual FileError ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) = 0;
  // Names and kinds only (size and modified may stay 0): quicker where the system's listing
  // tells an entry's kind without a look at the entry itself.
  virtual FileError ListDirectoryKinds(const std::string& dir, std::vector<DirEntry>& entries) {
    return ListDirectory(dir, entries);
  }
  virtual FileError SetModified(const std::string& path, std::time_t when) = 0;
  virtual FileError SetReadOnly(const std::string& path, bool readOnly) = 0;

  // Who WriteFileAtomic names its temporaries after, and whether a process of this machine
  // still runs: together they tell which leftover temporaries may be removed.
  virtual TempFileOwner TemporaryOwner() = 0;
  virtual bool ProcessRunning(std::uint32_t process) = 0;

  bool Exists(const std::string& path) { return Stat(path).has_value(); }
  bool IsDirectory(const std::string& path) {
    auto info = Stat(path);
    return info && info->isDirectory;
  }
};

// The operating system's files (POSIX natively, Win32 in the Windows build).
FileSystem& RealFileSystem();

}  // namespace vexal
