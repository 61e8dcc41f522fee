// The operating system's files on POSIX: every write that replaces a file is flushed before
// the file is renamed into place, and the folder is flushed after.
#include "platform/file_system.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "platform/temp_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace vexal {

namespace {

// All writing goes through WriteWith, which opens the file, hands the bytes to WriteAll and then
// checks the flush and the close. WriteFileAtomic first fills a temporary file in the target's own
// folder, so the rename stays within one folder and readers find either the old or the new
// contents. Copy is built from ReadFile and WriteFileAtomic. Failing system calls become a
// FileError in FromErrno, and a default FileError means success. ParentOf turns "/a" into "/",
// "x/y" into "x" and a bare name into ".".
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

// The lambda runs once, on the first call, and later calls return a copy of that result. If
// gethostname fails the host is empty; the spare last byte keeps a cut-off name terminated.
TempFileOwner ThisProcessAsOwner() {
  static const TempFileOwner owner = [] {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    return TempFileOwner{MachineNameForFiles(host), static_cast<std::uint32_t>(getpid())};
  }();
  return owner;
}

// The counter is atomic so that threads writing at the same time each take a different number.
std::string TempNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return ParentOf(path) + "/" + TempFileName(ThisProcessAsOwner(), ++counter);
}

FileError FromErrno(int code) {
  FileError e;
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      e.kind = FileError::NotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      e.kind = FileError::AccessDenied;
      break;
    case EISDIR:
      e.kind = FileError::IsDirectory;
      break;
    case EEXIST:
      e.kind = FileError::Exists;
      break;
    case EBUSY:
    case ETXTBSY:
      e.kind = FileError::Locked;
      break;
    default:
      e.kind = FileError::Other;
  }
  e.message = std::strerror(code);
  return e;
}

FileError WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  // write() may take fewer bytes than offered. If 60 of 100 are taken, the next call offers the
  // remaining 40.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (n == 0) return FileError{FileError::Other, GetMessageText(msg::kDiskFull)};
    done += static_cast<size_t>(n);
  }
  return {};
}

FileError WriteWith(const std::string& path, std::string_view bytes, int flags, bool flush) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return FromErrno(errno);
  FileError e = WriteAll(fd, bytes);
  // The first error is the one reported: after a failed write or flush the descriptor is still
  // closed, but the result of close is dropped.
  if (!e && flush && ::fsync(fd) != 0) e = FromErrno(errno);
  if (::close(fd) != 0 && !e) e = FromErrno(errno);
  return e;
}

class OsFileSystem : public FileSystem {
 public:
  FileError ReadFile(const std::string& path, std::string& bytes) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      // close may change errno, so the code from fstat is saved first.
      int code = errno;
      ::close(fd);
      return FromErrno(code);
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return FileError{FileError::IsDirectory, path + " is a folder"};
    }
    bytes.clear();
    // One byte more than the file, so the end is seen without growing the buffer.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
      // The buffer fills up only when the file holds more than fstat said. A file reported as 0
      // bytes starts with 1 byte here and grows to 1 + 65536 + 0 = 65537.
      if (done == bytes.size()) bytes.resize(bytes.size() + 65536 + bytes.size() / 2);
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        int code = errno;
        ::close(fd);
        return FromErrno(code);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return {};
  }

  FileError WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    if (IsDirectory(path)) return FileError{FileError::IsDirectory, path + " is a folder"};
    std::string temp = TempNameBeside(path);
    if (FileError e = WriteWith(temp, bytes, O_CREAT | O_EXCL, true)) {
      ::unlink(temp.c_str());
      return e;
    }
    struct stat old;
    // The new file takes over the permission bits of the one it replaces; the mask drops the file
    // type that st_mode also carries. Without an old file the mode given at creation stays.
    if (::stat(path.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      FileError e = FromErrno(errno);
      ::unlink(temp.c_str());
      return e;
    }
    // The new name is stored in the folder, so flushing the file alone does not make the rename
    // durable. The replacement has already happened by now, so a failure here is not reported.
    int dirfd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
      ::fsync(dirfd);
      ::close(dirfd);
    }
    return {};
  }

  TempFileOwner TemporaryOwner() override { return ThisProcessAsOwner(); }

  bool ProcessRunning(std::uint32_t process) override {
    // 0 and numbers past pid_t would make kill() signal a whole group: count them as running.
    if (process == 0 || process > static_cast<std::uint32_t>(INT_MAX)) return true;
    // Signal 0 delivers nothing and only checks the target. A refusal such as EPERM still means
    // the process exists, so ESRCH alone counts as not running.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
  }

  // An existing file is emptied on opening and nothing is flushed, so a failure part way loses the
  // old contents. WriteFileAtomic is the call that keeps them.
  FileError WriteFile(const std::string& path, std::string_view bytes) override {
    return WriteWith(path, bytes, O_CREAT | O_TRUNC, false);
  }

  FileError AppendFile(const std::string& path, std::string_view bytes) override {
    return WriteWith(path, bytes, O_CREAT | O_APPEND, true);
  }

  FileError CreateExclusive(const std::string& path, std::string_view bytes) override {
    return WriteWith(path, bytes, O_CREAT | O_EXCL, true);
  }

  FileError Remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return FromErrno(errno);
    return {};
  }

  FileError Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno);
    return {};
  }

  FileError Copy(const std::string& from, const std::string& to) override {
    std::string bytes;
    if (FileError e = ReadFile(from, bytes)) return e;
    if (FileError e = WriteFileAtomic(to, bytes)) return e;
    // The copy is whole either way; only its time may then be the time of copying.
    if (auto info = Stat(from)) IgnoreFailure(SetModified(to, info->modified));
    return {};
  }

  FileError MakeDirectory(const std::string& path) override {
    if (path.empty() || IsDirectory(path)) return {};
    std::string parent = ParentOf(path);
    // Missing parents are made first, from the top down: for "a/b/c" with only "a" present, "a/b"
    // is made before "a/b/c". The root is its own parent, which ends the recursion.
    if (parent != path && parent != "." && !Exists(parent)) {
      if (FileError e = MakeDirectory(parent)) return e;
    }
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return FromErrno(errno);
    return {};
  }

  std::optional<FileInfo> Stat(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileInfo info;
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modified = st.st_mtime;
    info.isDirectory = S_ISDIR(st.st_mode);
    // This asks whether the calling user may write, not whether the write bits are clear.
    info.readOnly = ::access(path.c_str(), W_OK) != 0;
    return info;
  }

  FileError ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) override {
    return List(dir, entries, true);
  }

  FileError ListDirectoryKinds(const std::string& dir, std::vector<DirEntry>& entries) override {
    return List(dir, entries, false);
  }

  FileError SetModified(const std::string& path, std::time_t when) override {
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = when;
    times[0].tv_usec = times[1].tv_usec = 0;
    if (::utimes(path.c_str(), times) != 0) return FromErrno(errno);
    return {};
  }

  FileError SetReadOnly(const std::string& path, bool readOnly) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
    // Read-only removes write permission from everyone, but undoing it gives it back to the owner
    // alone: 0666 becomes 0444 and then 0644.
    mode_t mode = readOnly ? (st.st_mode & ~0222) : (st.st_mode | 0200);
    if (::chmod(path.c_str(), mode) != 0) return FromErrno(errno);
    return {};
  }
 private:
  // The entries of `dir`. With `details` each entry is looked at for its kind, size and time;
  // without, only when the listing does not tell its kind (a link, or a file system that does
  // not say), and the size and time may stay 0.
  static FileError List(const std::string& dir, std::vector<DirEntry>& entries, bool details) {
    entries.clear();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return FromErrno(errno);
    while (dirent* de = ::readdir(d)) {
      if (!std::strcmp(de->d_name, ".") || !std::strcmp(de->d_name, "..")) continue;
      DirEntry e;
      e.name = de->d_name;
      struct stat st;
      if (!details && (de->d_type == DT_DIR || de->d_type == DT_REG)) {
        e.isDirectory = de->d_type == DT_DIR;
      } else if (::stat((dir + "/" + e.name).c_str(), &st) == 0) {
        e.isDirectory = S_ISDIR(st.st_mode);
        e.size = static_cast<std::uint64_t>(st.st_size);
        e.modified = st.st_mtime;
      }
      entries.push_back(std::move(e));
    }
    ::closedir(d);
    return {};
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static OsFileSystem fs;
  return fs;
}

}  // namespace vexal
