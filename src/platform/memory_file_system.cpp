// In-memory files for tests; see memory_file_system.h.
#include "platform/memory_file_system.h"

namespace vexal {

namespace {
// Keeps files in a map from path to contents and folders in a separate set of paths, and imitates
// the errors a real disk would give. Each public operation takes the one lock first, so its checks
// and its change form a single step for other threads. Writing operations first test for refusals
// such as folders or locked paths and then ask ConsumeFailure whether this attempt is the one
// planned to fail. Files can exist without their folder being recorded, and ListDirectory derives
// such folders from the file paths.
FileError Err(FileError::Kind kind, std::string text) { return FileError{kind, std::move(text)}; }
// Cuts at the last separator of either kind: "a/b.txt" gives "a", and a path without a separator
// gives an empty string.
std::string Parent(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

// Called with the lock held, once per write that passed the earlier checks, so refused calls are
// not counted. With failWriteAfter at 2, two writes succeed while it drops to 0, the third fails
// and leaves it at -1, and later writes succeed again.
bool MemoryFileSystem::ConsumeFailure() {
  ++writes;
  if (failWriteAfter < 0) return false;
  if (failWriteAfter-- == 0) return true;
  return false;
}

FileError MemoryFileSystem::ReadFile(const std::string& path, std::string& bytes) {
  std::lock_guard lock(lock_.mutex);
  if (dirs_.count(path)) return Err(FileError::IsDirectory, path + " is a folder");
  if (unreadable.count(path)) return Err(FileError::AccessDenied, "Permission denied");
  auto it = files_.find(path);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  // The caller's bytes are replaced only on success; the error returns above leave them as they
  // were.
  bytes = it->second.bytes;
  return {};
}

FileError MemoryFileSystem::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  std::lock_guard lock(lock_.mutex);
  if (dirs_.count(path)) return Err(FileError::IsDirectory, path + " is a folder");
  if (locked.count(path)) return Err(FileError::Locked, "The file is in use");
  auto existing = files_.find(path);
  if (existing != files_.end() && existing->second.readOnly) return Err(FileError::AccessDenied, "Permission denied");
  std::string parent = Parent(path);
  // Reuses the separator found in the path, so the temporary for "d\a.txt" starts with "d\" and is
  // listed in the same folder as its target.
  const std::string separator = parent.empty() ? std::string() : path.substr(parent.size(), 1);
  // The counter goes up on successful writes too, so a later temporary does not reuse an earlier
  // number.
  std::string temp = parent + separator + TempFileName(owner, ++tempCounter_);
  if (ConsumeFailure()) {
    // The crash happens while the temporary file is being written.
    files_[temp] = File{std::string(bytes.substr(0, bytes.size() / 2)), now, false};
    return Err(FileError::Other, "Write error");
  }
  // On success the temporary is never stored; the target simply changes from old to new bytes
  // under the lock.
  files_[path] = File{std::string(bytes), now, false};
  return {};
}

FileError MemoryFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  std::lock_guard lock(lock_.mutex);
  if (dirs_.count(path)) return Err(FileError::IsDirectory, path + " is a folder");
  if (locked.count(path)) return Err(FileError::Locked, "The file is in use");
  auto existing = files_.find(path);
  if (existing != files_.end() && existing->second.readOnly) return Err(FileError::AccessDenied, "Permission denied");
  if (ConsumeFailure()) {
    // Unlike the atomic write, a failure here damages the target itself: of 9 bytes, the first 4
    // remain.
    files_[path] = File{std::string(bytes.substr(0, bytes.size() / 2)), now, false};
    return Err(FileError::Other, "Write error");
  }
  files_[path] = File{std::string(bytes), now, false};
  return {};
}

FileError MemoryFileSystem::AppendFile(const std::string& path, std::string_view bytes) {
  std::lock_guard lock(lock_.mutex);
  if (dirs_.count(path)) return Err(FileError::IsDirectory, path + " is a folder");
  if (locked.count(path)) return Err(FileError::Locked, "The file is in use");
  // A failed append leaves the file untouched, and a missing file is not created.
  if (ConsumeFailure()) return Err(FileError::Other, "Write error");
  // Indexing the map creates an empty file when the path is new, so appending also works as
  // creation.
  auto& f = files_[path];
  f.bytes.append(bytes);
  f.modified = now;
  return {};
}

FileError MemoryFileSystem::CreateExclusive(const std::string& path, std::string_view bytes) {
  std::lock_guard lock(lock_.mutex);
  // Test and creation happen under the same lock, so when two threads try the same path, only one
  // succeeds.
  if (files_.count(path) || dirs_.count(path)) return Err(FileError::Exists, "The file exists");
  if (ConsumeFailure()) return Err(FileError::Other, "Write error");
  files_[path] = File{std::string(bytes), now, false};
  return {};
}

FileError MemoryFileSystem::Remove(const std::string& path) {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(path);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  if (locked.count(path)) return Err(FileError::Locked, "The file is in use");
  files_.erase(it);
  return {};
}

FileError MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(from);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  if (locked.count(from) || locked.count(to)) return Err(FileError::Locked, "The file is in use");
  // A refused target is tested first and therefore does not use up the planned failure.
  if (refusedRenameTargets.count(to) || ConsumeFailure()) return Err(FileError::Other, "Rename failed");
  // The file is copied out before the erase, which invalidates the iterator. This order also lets
  // a file be renamed onto itself, and the time stamp and read-only flag travel along.
  File f = it->second;
  files_.erase(it);
  files_[to] = f;
  return {};
}

FileError MemoryFileSystem::Copy(const std::string& from, const std::string& to) {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(from);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  if (ConsumeFailure()) return Err(FileError::Other, "Write error");
  // The copy keeps the source's time stamp and read-only flag instead of being stamped with now.
  files_[to] = it->second;
  return {};
}

FileError MemoryFileSystem::MakeDirectory(const std::string& path) {
  std::lock_guard lock(lock_.mutex);
  std::string p = path;
  // Records the folder and its parents: "a/b/c" adds "a/b/c", "a/b" and "a". Parent returns a
  // shorter string each time, so the loop ends.
  while (!p.empty()) {
    dirs_.insert(p);
    p = Parent(p);
  }
  return {};
}

std::optional<FileInfo> MemoryFileSystem::Stat(const std::string& path) {
  std::lock_guard lock(lock_.mutex);
  if (dirs_.count(path)) return FileInfo{0, 0, true, false};
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return FileInfo{it->second.bytes.size(), it->second.modified, false, it->second.readOnly};
}

// Lists the direct children of dir, which is expected without a trailing separator. With only the
// file "d/s/x.txt" stored, listing "d" finds the rest "s/x.txt" and reports "s" as a folder,
// although no such folder was ever recorded.
FileError MemoryFileSystem::ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) {
  std::lock_guard lock(lock_.mutex);
  entries.clear();
  std::set<std::string> seenDirs;
  // A recorded folder counts as found even with nothing in it, so it gives an empty list and no
  // error.
  bool found = dirs_.count(dir) > 0;
  std::string prefix = dir.empty() ? std::string() : dir + "/";
  std::string prefixB = dir.empty() ? std::string() : dir + "\\";
  // A null f marks a path that comes from the folder set; seenDirs keeps a folder from being
  // listed twice when several files or a recorded folder lead to it.
  auto consider = [&](const std::string& path, const File* f) {
    std::string rest;
    if (!prefix.empty() && path.rfind(prefix, 0) == 0) rest = path.substr(prefix.size());
    else if (!prefixB.empty() && path.rfind(prefixB, 0) == 0) rest = path.substr(prefixB.size());
    else return;
    found = true;
    size_t slash = rest.find_first_of("/\\");
    if (slash == std::string::npos) {
      if (f) entries.push_back({rest, false, f->bytes.size(), f->modified});
      else if (seenDirs.insert(rest).second) entries.push_back({rest, true, 0, 0});
    } else if (seenDirs.insert(rest.substr(0, slash)).second) {
      entries.push_back({rest.substr(0, slash), true, 0, 0});
    }
  };
  for (const auto& [path, f] : files_) consider(path, &f);
  for (const auto& d : dirs_) consider(d, nullptr);
  if (!found) return Err(FileError::NotFound, "No such file or directory");
  return {};
}

// Changing a time stamp neither counts as a write nor uses up a planned failure.
FileError MemoryFileSystem::SetModified(const std::string& path, std::time_t when) {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(path);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  it->second.modified = when;
  return {};
}

FileError MemoryFileSystem::SetReadOnly(const std::string& path, bool readOnly) {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(path);
  if (it == files_.end()) return Err(FileError::NotFound, "No such file or directory");
  it->second.readOnly = readOnly;
  return {};
}

// Stores a file directly, past the locked and read-only checks and the failure count, and clears
// any read-only flag on an existing file.
void MemoryFileSystem::Put(const std::string& path, std::string bytes, std::time_t modified) {
  std::lock_guard lock(lock_.mutex);
  files_[path] = File{std::move(bytes), modified, false};
}

std::string MemoryFileSystem::Get(const std::string& path) const {
  std::lock_guard lock(lock_.mutex);
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second.bytes;
}

// Looks at files only; a folder gives false.
bool MemoryFileSystem::Has(const std::string& path) const {
  std::lock_guard lock(lock_.mutex);
  return files_.count(path) > 0;
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::lock_guard lock(lock_.mutex);
  std::vector<std::string> r;
  for (const auto& [p, f] : files_) r.push_back(p);
  return r;
}

}  // namespace vexal
