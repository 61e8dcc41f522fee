// An in-memory FileSystem for tests. Paths are kept as given (no case folding; use one
// spelling per file in a test). `failWriteAfter` makes the Nth write from now fail part-way,
// leaving what a crash at that moment would leave: a partial temporary file, never a partial
// target for WriteFileAtomic. Calls may come from several threads at once, as they may
// on a real disk; the public test knobs below are set before the threads start.
#pragma once
#include <map>
#include <mutex>
#include <set>

#include "platform/file_system.h"

namespace vexal {

class MemoryFileSystem : public FileSystem {
 public:
  FileError ReadFile(const std::string& path, std::string& bytes) override;
  FileError WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  FileError WriteFile(const std::string& path, std::string_view bytes) override;
  FileError AppendFile(const std::string& path, std::string_view bytes) override;
  FileError CreateExclusive(const std::string& path, std::string_view bytes) override;
  FileError Remove(const std::string& path) override;
  FileError Rename(const std::string& from, const std::string& to) override;
  FileError Copy(const std::string& from, const std::string& to) override;
  FileError MakeDirectory(const std::string& path) override;
  std::optional<FileInfo> Stat(const std::string& path) override;
  FileError ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) override;
  FileError SetModified(const std::string& path, std::time_t when) override;
  FileError SetReadOnly(const std::string& path, bool readOnly) override;
  TempFileOwner TemporaryOwner() override { return owner; }
  bool ProcessRunning(std::uint32_t process) override { return runningProcesses.count(process) > 0; }

  // Test helpers.
  void Put(const std::string& path, std::string bytes, std::time_t modified = 1);
  std::string Get(const std::string& path) const;  // empty when missing
  bool Has(const std::string& path) const;
  std::vector<std::string> Paths() const;

  int failWriteAfter = -1;                 // 0: the next write fails; -1: never
  std::set<std::string> unreadable;        // ReadFile of these paths fails with AccessDenied
  std::set<std::string> locked;            // writes to these paths fail with Locked
  std::set<std::string> refusedRenameTargets;  // renames onto these paths fail
  std::time_t now = 1000;                  // the time stamp given to written files
  int writes = 0;                          // writes attempted so far
  TempFileOwner owner{"TESTPC", 100};      // the machine and process temporaries are named after
  std::set<std::uint32_t> runningProcesses{100};  // the processes of this machine that still run

 private:
  struct File {
    std::string bytes;
    std::time_t modified = 0;
    bool readOnly = false;
  };
  bool ConsumeFailure();
  std::map<std::string, File> files_;
  std::set<std::string> dirs_;
  int tempCounter_ = 0;
  // A fresh lock for every copy: resetting a test's file system (`fs = MemoryFileSystem()`)
  // copies the files, never the lock.
  struct Lock {
    Lock() = default;
    Lock(const Lock&) {}
    Lock& operator=(const Lock&) { return *this; }
    std::recursive_mutex mutex;
  };
  mutable Lock lock_;
};

}  // namespace vexal
