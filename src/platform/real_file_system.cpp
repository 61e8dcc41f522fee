// The operating system's files. Natively this is POSIX; in the Windows build the same
// operations go through kernel32, so that replacing a file is one MoveFileEx and every
// write is flushed before a file is moved into place.
#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace vexal {

namespace {

// One class serves both systems, with the helpers and most method bodies chosen by _WIN32. The
// write methods mostly share WriteWith, which opens, writes through WriteAll, flushes if asked and
// closes. WriteFileAtomic fills a temporary file beside the target and then moves it over the
// target, so a failed write leaves the old file as it was. Copy joins ReadFile to WriteFileAtomic.
// System error codes become a FileError in FromLastError or FromErrno, and a default FileError
// tests as no error. ParentOf accepts both kinds of slash and gives "." for a bare name.
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

// The name joins the process id and a running number, so two processes do not pick the same one.
// The first call in process 41 for "docs/a.txt" gives "docs/~vx41_1.tmp" on POSIX. Staying in the
// target's folder keeps the later move on the same volume.
std::string TempNameBeside(const std::string& path) {
  static unsigned counter = 0;
  std::string dir = ParentOf(path);
  char name[64];
#ifdef _WIN32
  std::snprintf(name, sizeof name, "~vx%lu_%u.tmp", static_cast<unsigned long>(GetCurrentProcessId()), ++counter);
  return dir + "\\" + name;
#else
  std::snprintf(name, sizeof name, "~vx%ld_%u.tmp", static_cast<long>(getpid()), ++counter);
  return dir + "/" + name;
#endif
}

#ifdef _WIN32

FileError FromLastError() {
  // The code is read before anything else, because later system calls may overwrite it.
  DWORD code = GetLastError();
  FileError e;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      e.kind = FileError::NotFound;
      break;
    case ERROR_ACCESS_DENIED:
      e.kind = FileError::AccessDenied;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      e.kind = FileError::Locked;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      e.kind = FileError::Exists;
      break;
    default:
      e.kind = FileError::Other;
  }
  // System messages end in a full stop and a line break, which are trimmed so that the text can
  // stand inside other text. If the system has no text for the code, the message is "Error " and
  // the number.
  char buf[512] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == ' ' || buf[n - 1] == '.')) buf[--n] = 0;
  e.message = n ? std::string(buf) : "Error " + std::to_string(code);
  return e;
}

// FILETIME counts steps of 100 nanoseconds, ten million to the second. 116444736010000000 less the
// offset leaves 10000000, which gives second 1 of Unix time; fractions of a second are dropped.
std::time_t FileTimeToUnix(const FILETIME& ft) {
  ULARGE_INTEGER u;
  u.LowPart = ft.dwLowDateTime;
  u.HighPart = ft.dwHighDateTime;
  return static_cast<std::time_t>((u.QuadPart - 116444736000000000ULL) / 10000000ULL);
}

// The inverse of FileTimeToUnix for whole seconds: 1 becomes 10000000 plus the offset.
FILETIME UnixToFileTime(std::time_t t) {
  ULARGE_INTEGER u;
  u.QuadPart = static_cast<unsigned long long>(t) * 10000000ULL + 116444736000000000ULL;
  FILETIME ft;
  ft.dwLowDateTime = u.LowPart;
  ft.dwHighDateTime = u.HighPart;
  return ft;
}

// Sole owner of a kernel handle, closed on every way out of a scope. Copying is forbidden because
// two owners would close the same handle twice. "Empty" is INVALID_HANDLE_VALUE, which CreateFile
// returns on failure, not null.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  // For callers that need to know whether closing succeeded. Clearing the handle afterwards keeps
  // the destructor from closing it again.
  bool Close() {
    bool r = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return r;
  }

 private:
  HANDLE h_;
};

FileError WriteAll(HANDLE h, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a 32-bit length, so a large buffer goes in pieces of at most 16777216 bytes:
    // 20000000 bytes go as 16777216 and then 3223784.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return FromLastError();
    // Success with nothing written has to count as an error, or the loop would never move on.
    if (written == 0) return FileError{FileError::Other, "Write error. Is the disk full?"};
    done += written;
  }
  return {};
}

// Share mode 0 keeps others from opening the file while it is written. The handle is closed on
// each return, which WriteFileAtomic relies on: it could not move or delete the temporary file
// while it was open here.
FileError WriteWith(const std::string& path, std::string_view bytes, DWORD disposition, bool flush) {
  Handle h(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return FromLastError();
  if (FileError e = WriteAll(h.get(), bytes)) return e;
  if (flush && !FlushFileBuffers(h.get())) return FromLastError();
  if (!h.Close()) return FromLastError();
  return {};
}

#else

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
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal that arrives before any byte is written is no failure; the same piece is offered
      // again.
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (n == 0) return FileError{FileError::Other, "Write error. Is the disk full?"};
    done += static_cast<size_t>(n);
  }
  return {};
}

FileError WriteWith(const std::string& path, std::string_view bytes, int flags, bool flush) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return FromErrno(errno);
  FileError e = WriteAll(fd, bytes);
  if (!e && flush && ::fsync(fd) != 0) e = FromErrno(errno);
  // close is called whatever happened before, but its error is reported only if there is no
  // earlier one, which says more about the cause.
  if (::close(fd) != 0 && !e) e = FromErrno(errno);
  return e;
}

#endif

class OsFileSystem : public FileSystem {
 public:
  FileError ReadFile(const std::string& path, std::string& bytes) override {
#ifdef _WIN32
    // Opening a folder this way would fail as access denied, so folders are recognised first to
    // give the caller the proper kind.
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
      return FileError{FileError::IsDirectory, path + " is a folder"};
    Handle h(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!h.ok()) return FromLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h.get(), &size)) return FromLastError();
    bytes.clear();
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD got = 0;
      DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
      if (!::ReadFile(h.get(), bytes.data() + done, want, &got, nullptr)) return FromLastError();
      // The end came before the size asked for at the start, as when the file was shortened
      // meanwhile. The buffer is then cut to the bytes really read.
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    return {};
#else
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FromErrno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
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
      // Reached when the file is longer than fstat reported. Growing by half the size as well as a
      // fixed step keeps the number of copies low for long files.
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
#endif
  }

  FileError WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    if (IsDirectory(path)) return FileError{FileError::IsDirectory, path + " is a folder"};
    std::string temp = TempNameBeside(path);
#ifdef _WIN32
    if (FileError e = WriteWith(temp, bytes, CREATE_NEW, true)) {
      DeleteFileA(temp.c_str());
      return e;
    }
    // Write-through makes the call return only once the move is on disk, the part played by the
    // folder flush on POSIX.
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      // The error is taken before the temporary file is deleted, since DeleteFileA can change the
      // last error.
      FileError e = FromLastError();
      DeleteFileA(temp.c_str());
      return e;
    }
#else
    if (FileError e = WriteWith(temp, bytes, O_CREAT | O_EXCL, true)) {
      ::unlink(temp.c_str());
      return e;
    }
    struct stat old;
    // rename puts a new file in place of the old one, so without this the old permissions would be
    // lost. It is done before the rename so that the target never appears with the wrong bits.
    if (::stat(path.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
      FileError e = FromErrno(errno);
      ::unlink(temp.c_str());
      return e;
    }
    int dirfd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
      ::fsync(dirfd);
      ::close(dirfd);
    }
#endif
    return {};
  }

  FileError WriteFile(const std::string& path, std::string_view bytes) override {
#ifdef _WIN32
    return WriteWith(path, bytes, CREATE_ALWAYS, false);
#else
    return WriteWith(path, bytes, O_CREAT | O_TRUNC, false);
#endif
  }

  FileError AppendFile(const std::string& path, std::string_view bytes) override {
#ifdef _WIN32
    // With append access alone, the system puts each write at the end of the file. OPEN_ALWAYS
    // creates a missing file, and others may read while the handle is open.
    Handle h(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
    if (!h.ok()) return FromLastError();
    if (FileError e = WriteAll(h.get(), bytes)) return e;
    if (!FlushFileBuffers(h.get())) return FromLastError();
    return {};
#else
    return WriteWith(path, bytes, O_CREAT | O_APPEND, true);
#endif
  }

  FileError CreateExclusive(const std::string& path, std::string_view bytes) override {
#ifdef _WIN32
    // CREATE_NEW, like O_EXCL below, checks and creates in one step, so of two callers racing for
    // a name just one succeeds; the other gets FileError::Exists.
    return WriteWith(path, bytes, CREATE_NEW, true);
#else
    return WriteWith(path, bytes, O_CREAT | O_EXCL, true);
#endif
  }

  FileError Remove(const std::string& path) override {
#ifdef _WIN32
    if (!DeleteFileA(path.c_str())) return FromLastError();
#else
    if (::unlink(path.c_str()) != 0) return FromErrno(errno);
#endif
    return {};
  }

  FileError Rename(const std::string& from, const std::string& to) override {
#ifdef _WIN32
    // Allowing a copy lets a file move to another volume. The POSIX rename below fails between
    // file systems instead. Both replace an existing target file.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
      return FromLastError();
#else
    if (::rename(from.c_str(), to.c_str()) != 0) return FromErrno(errno);
#endif
    return {};
  }

  FileError Copy(const std::string& from, const std::string& to) override {
    std::string bytes;
    if (FileError e = ReadFile(from, bytes)) return e;
    // Going through the atomic write means a failed copy leaves an existing target untouched. The
    // whole file is held in memory meanwhile.
    if (FileError e = WriteFileAtomic(to, bytes)) return e;
    if (auto info = Stat(from)) SetModified(to, info->modified);
    return {};
  }

  FileError MakeDirectory(const std::string& path) override {
    if (path.empty() || IsDirectory(path)) return {};
    std::string parent = ParentOf(path);
    // The test against `path` stops the recursion at the root, whose parent is itself. With a
    // trailing slash, "a/b/" has the parent "a/b", which is made first; the last step then finds
    // the folder there and accepts that.
    if (parent != path && parent != "." && !Exists(parent)) {
      if (FileError e = MakeDirectory(parent)) return e;
    }
#ifdef _WIN32
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FromLastError();
#else
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return FromErrno(errno);
#endif
    return {};
  }

  std::optional<FileInfo> Stat(const std::string& path) override {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FileInfo info;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes.
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.modified = FileTimeToUnix(data.ftLastWriteTime);
    info.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return info;
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileInfo info;
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modified = st.st_mtime;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.readOnly = ::access(path.c_str(), W_OK) != 0;
    return info;
#endif
  }

  FileError ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) override {
    entries.clear();
#ifdef _WIN32
    WIN32_FIND_DATAA fd;
    std::string pattern = dir + "\\*";
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return FromLastError();
    // FindFirstFileA has already filled in the first entry, so the test comes at the end.
    // `continue` jumps to that test and so still moves on to the next entry.
    do {
      if (!std::strcmp(fd.cFileName, ".") || !std::strcmp(fd.cFileName, "..")) continue;
      DirEntry e;
      e.name = fd.cFileName;
      e.isDirectory = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      e.size = (static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
      e.modified = FileTimeToUnix(fd.ftLastWriteTime);
      entries.push_back(std::move(e));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
#else
    DIR* d = ::opendir(dir.c_str());
    if (!d) return FromErrno(errno);
    while (dirent* de = ::readdir(d)) {
      if (!std::strcmp(de->d_name, ".") || !std::strcmp(de->d_name, "..")) continue;
      DirEntry e;
      e.name = de->d_name;
      struct stat st;
      // The full path is needed because d_name is relative to `dir`. An entry whose stat fails,
      // such as a link to nothing, stays in the list with just its name.
      if (::stat((dir + "/" + e.name).c_str(), &st) == 0) {
        e.isDirectory = S_ISDIR(st.st_mode);
        e.size = static_cast<std::uint64_t>(st.st_size);
        e.modified = st.st_mtime;
      }
      entries.push_back(std::move(e));
    }
    ::closedir(d);
#endif
    return {};
  }

  FileError SetModified(const std::string& path, std::time_t when) override {
#ifdef _WIN32
    // Backup semantics are what let CreateFile open a folder, so folder times can be set too.
    // Asking only for attribute access avoids needing the right to write the contents.
    Handle h(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok()) return FromLastError();
    FILETIME ft = UnixToFileTime(when);
    // The null leaves the creation time alone; last access and last write both get the new time,
    // as on POSIX.
    if (!SetFileTime(h.get(), nullptr, &ft, &ft)) return FromLastError();
#else
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = when;
    times[0].tv_usec = times[1].tv_usec = 0;
    if (::utimes(path.c_str(), times) != 0) return FromErrno(errno);
#endif
    return {};
  }

  FileError SetReadOnly(const std::string& path, bool readOnly) override {
#ifdef _WIN32
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return FromLastError();
    attrs = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~FILE_ATTRIBUTE_READONLY);
    if (!SetFileAttributesA(path.c_str(), attrs)) return FromLastError();
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
    // Not an exact inverse: 0664 made read-only is 0444, and made writable again is 0644, because
    // only the owner's bit is set.
    mode_t mode = readOnly ? (st.st_mode & ~0222) : (st.st_mode | 0200);
    if (::chmod(path.c_str(), mode) != 0) return FromErrno(errno);
#endif
    return {};
  }
};

}  // namespace

// The object is made on the first call and shared by all callers for the rest of the program; they
// must not delete it.
FileSystem& RealFileSystem() {
  static OsFileSystem fs;
  return fs;
}

}  // namespace vexal
