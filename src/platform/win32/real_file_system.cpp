// The operating system's files on Windows, through kernel32: replacing a file is one
// MoveFileEx, and every write is flushed before a file is moved into place.
#include "platform/file_system.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "platform/temp_files.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

namespace vexal {

namespace {

// Carries out file operations with Win32 calls and turns their failures into FileError values,
// where a value that tests false means success. Whole-file writes go through WriteWith, which
// creates, fills, optionally flushes and closes the file. WriteFileAtomic uses it on a temporary
// in the target's folder and then renames that over the target, so an interrupted write leaves the
// old file in place. Copy builds on ReadFile and WriteFileAtomic. FromLastError has to run before
// any other system call can replace the error code.
std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

// Worked out once, on first use. When the computer name cannot be read, the empty name becomes "-"
// in MachineNameForFiles, so the file name can still be parsed later.
TempFileOwner ThisProcessAsOwner() {
  static const TempFileOwner owner = [] {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) name[0] = 0;
    return TempFileOwner{MachineNameForFiles(name), static_cast<std::uint32_t>(GetCurrentProcessId())};
  }();
  return owner;
}

// The temporary lies in the target's own folder so the final rename stays on one volume. The
// atomic counter gives threads writing at the same time different names: the first for
// "C:\data\a.txt" on PC1 in process 4120 is "C:\data\~vxPC1_4120_1.tmp".
std::string TempNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return ParentOf(path) + "\\" + TempFileName(ThisProcessAsOwner(), ++counter);
}

FileError FromLastError() {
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
  // System messages can hold placeholders such as %1. With no arguments to fill them, they must be
  // left as they are.
  char buf[512] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           sizeof buf, nullptr);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == ' ' || buf[n - 1] == '.')) buf[--n] = 0;
  // The system's closing full stop and line break have been trimmed, so callers can put the text
  // inside a sentence of their own.
  e.message = n ? std::string(buf) : "Error " + std::to_string(code);
  return e;
}

// FILETIME counts steps of 100 nanoseconds from 1601, time_t seconds from 1970. The division drops
// the part below a second, so a time that goes through here and UnixToFileTime comes back as a
// whole second.
std::time_t FileTimeToUnix(const FILETIME& ft) {
  ULARGE_INTEGER u;
  u.LowPart = ft.dwLowDateTime;
  u.HighPart = ft.dwHighDateTime;
  return static_cast<std::time_t>((u.QuadPart - 116444736000000000ULL) / 10000000ULL);
}

FILETIME UnixToFileTime(std::time_t t) {
  ULARGE_INTEGER u;
  u.QuadPart = static_cast<unsigned long long>(t) * 10000000ULL + 116444736000000000ULL;
  FILETIME ft;
  ft.dwLowDateTime = u.LowPart;
  ft.dwHighDateTime = u.HighPart;
  return ft;
}

// Owns a file handle, with INVALID_HANDLE_VALUE meaning none, as CreateFileA reports failure.
// OpenProcess reports failure with null instead, so its handles do not belong in here.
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
  bool Close() {
    bool r = CloseHandle(h_) != 0;
    // Cleared even when closing failed, so the destructor does not close the same handle again.
    h_ = INVALID_HANDLE_VALUE;
    return r;
  }

 private:
  HANDLE h_;
};

// WriteFile takes a 32-bit count and may write less than asked, so the text goes out in pieces of
// at most 16 MiB: 40 MiB takes at least three calls, of 16, 16 and 8.
FileError WriteAll(HANDLE h, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return FromLastError();
    // A call that succeeds but writes nothing would otherwise repeat this loop forever.
    if (written == 0) return FileError{FileError::Other, GetMessageText(msg::kDiskFull)};
    done += written;
  }
  return {};
}

// Share mode 0 keeps others from opening the file while it is half written. After a failure part
// of the file may remain; WriteFileAtomic deletes its temporary for that reason.
FileError WriteWith(const std::string& path, std::string_view bytes, DWORD disposition, bool flush) {
  Handle h(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return FromLastError();
  if (FileError e = WriteAll(h.get(), bytes)) return e;
  if (flush && !FlushFileBuffers(h.get())) return FromLastError();
  // Closed by hand so a failure is reported rather than lost in the destructor. WriteFileAtomic
  // also needs the handle gone, since an open unshared file cannot be renamed.
  if (!h.Close()) return FromLastError();
  return {};
}

class OsFileSystem : public FileSystem {
 public:
  FileError ReadFile(const std::string& path, std::string& bytes) override {
    // Opening a folder as a file would fail as access denied, so this test gives the clearer
    // answer.
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
      return FileError{FileError::IsDirectory, path + " is a folder"};
    // Sharing for writing lets a file be read while AppendFile holds it open.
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
      // The file became shorter after its size was taken; the resize below then drops the unread
      // tail. Bytes added after that moment are not read.
      if (got == 0) break;
      done += got;
    }
    bytes.resize(done);
    return {};
  }

  FileError WriteFileAtomic(const std::string& path, std::string_view bytes) override {
    if (IsDirectory(path)) return FileError{FileError::IsDirectory, path + " is a folder"};
    std::string temp = TempNameBeside(path);
    if (FileError e = WriteWith(temp, bytes, CREATE_NEW, true)) {
      DeleteFileA(temp.c_str());
      return e;
    }
    // Without MOVEFILE_COPY_ALLOWED this stays a rename and cannot turn into a slow copy over the
    // target. Write-through returns only once the move has reached the disk.
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      // The error is taken before DeleteFileA, which could replace the code.
      FileError e = FromLastError();
      DeleteFileA(temp.c_str());
      return e;
    }
    return {};
  }

  TempFileOwner TemporaryOwner() override { return ThisProcessAsOwner(); }

  bool ProcessRunning(std::uint32_t process) override {
    if (process == 0) return true;  // the idle process; never a writer, so nothing of it is removed
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, process);
    // Only a process number that names no process at all counts as gone.
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    // A process handle is signalled once the process has ended, so a wait of zero that times out
    // means it still runs. An ended process can still be opened while someone holds a handle to
    // it.
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
  }

  FileError WriteFile(const std::string& path, std::string_view bytes) override {
    return WriteWith(path, bytes, CREATE_ALWAYS, false);
  }

  FileError AppendFile(const std::string& path, std::string_view bytes) override {
    // With append access alone, each write lands at the current end of the file, so no seek is
    // needed. OPEN_ALWAYS creates a missing file.
    Handle h(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
    if (!h.ok()) return FromLastError();
    if (FileError e = WriteAll(h.get(), bytes)) return e;
    if (!FlushFileBuffers(h.get())) return FromLastError();
    return {};
  }

  FileError CreateExclusive(const std::string& path, std::string_view bytes) override {
    // CREATE_NEW tests and creates in one step: of two callers racing for a path, one succeeds and
    // the other gets FileError::Exists.
    return WriteWith(path, bytes, CREATE_NEW, true);
  }

  FileError Remove(const std::string& path) override {
    if (!DeleteFileA(path.c_str())) return FromLastError();
    return {};
  }

  FileError Rename(const std::string& from, const std::string& to) override {
    // Unlike WriteFileAtomic, this may cross volumes, where the system copies the file and deletes
    // the original.
    if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
      return FromLastError();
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
    // Missing parents are made first: for "C:\a\b" without "C:\a", that folder is created and then
    // b. A root such as "/" is its own parent, so comparing with the path ends the recursion.
    if (parent != path && parent != "." && !Exists(parent)) {
      if (FileError e = MakeDirectory(parent)) return e;
    }
    // Someone else may have created the folder since the check above, which is as good as creating
    // it here.
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FromLastError();
    return {};
  }

  std::optional<FileInfo> Stat(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FileInfo info;
    info.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    info.modified = FileTimeToUnix(data.ftLastWriteTime);
    info.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return info;
  }

  FileError ListDirectory(const std::string& dir, std::vector<DirEntry>& entries) override {
    entries.clear();
    WIN32_FIND_DATAA fd;
    std::string pattern = dir + "\\*";
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return FromLastError();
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
    return {};
  }

  FileError SetModified(const std::string& path, std::time_t when) override {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened too, so its time can also be set.
    Handle h(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok()) return FromLastError();
    FILETIME ft = UnixToFileTime(when);
    // Sets the last access and last write times; the null leaves the creation time alone.
    if (!SetFileTime(h.get(), nullptr, &ft, &ft)) return FromLastError();
    return {};
  }

  FileError SetReadOnly(const std::string& path, bool readOnly) override {
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return FromLastError();
    // Changes one bit of the attributes just read, so others, such as hidden, survive.
    attrs = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~FILE_ATTRIBUTE_READONLY);
    if (!SetFileAttributesA(path.c_str(), attrs)) return FromLastError();
    return {};
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static OsFileSystem fs;
  return fs;
}

}  // namespace vexal
