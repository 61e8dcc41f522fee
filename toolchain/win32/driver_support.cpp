// The Win32 side of the drivers' shared helpers.
#include "toolchain/win32/driver_support.h"

#include <windows.h>

#include <cstdio>

#include "platform/environment.h"
#include "platform/file_system.h"

namespace vexal::toolchain {

// Cuts the program's folder at its last separator: "C:\ocm\bin" gives "C:\ocm". A path without a
// separator is returned as it is.
std::string CompilerRoot() {
  std::string bin = RealEnvironment().ProgramDirectory();
  std::size_t slash = bin.find_last_of("\\/");
  return slash == std::string::npos ? bin : bin.substr(0, slash);
}

std::string FullPath(const std::string& path) {
  char buf[MAX_PATH * 4];
  DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  // On success the call returns the length without the terminating null; when the buffer is too
  // small it returns the size needed, hence the second test. The fallback only changes the
  // slashes, so a relative path stays relative.
  if (n == 0 || n >= sizeof buf) return ToBackslashes(path);
  return std::string(buf, n);
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Leaves out argv[0], the program's own name, so argc must be at least 1.
std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void Report(const Diagnostic& d) {
  std::string line = FormatDiagnostic(d) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void ReportError(const std::string& file, const std::string& text) {
  Report(Diagnostic{Severity::Error, file, 0, text});
}

// A FileError that tests true means failure; `error` is written only then and otherwise keeps its
// old text.
bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
  FileError e = RealFileSystem().WriteFileAtomic(path, bytes);
  if (e) error = e.message.empty() ? "cannot write the file" : e.message;
  return !e;
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  FileError e = RealFileSystem().ReadFile(path, bytes);
  if (e) error = e.kind == FileError::NotFound ? "file not found" : (e.message.empty() ? "cannot read the file" : e.message);
  return !e;
}

// The result is ignored, so a file that does not exist is no error; CompileOne relies on this when
// there is no earlier object.
void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

bool MakeFolder(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  // Creation also fails when the folder is already there, so the attributes decide; a plain file
  // of that name gives false.
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveFolder(const std::string& path) { RemoveDirectoryA(path.c_str()); }

bool MoveOver(const std::string& from, const std::string& to, std::string& error) {
  FileError e = RealFileSystem().Rename(from, to);
  if (e) error = e.message.empty() ? "cannot replace the file" : e.message;
  return !e;
}

}  // namespace vexal::toolchain
