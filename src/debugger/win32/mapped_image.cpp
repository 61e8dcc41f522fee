// File mapping for the debug information reader, and the debuggee's memory as a callback.
#include "debugger/win32/mapped_image.h"

namespace vexal::debugger {

// The caller gives up `file` at once, so each failure closes what has been opened so far. Files
// above 0x7FFFFFFF bytes are refused before anything is mapped.
std::unique_ptr<MappedImage> MappedImage::Map(HANDLE file, std::string& error) {
  LARGE_INTEGER size{};
  if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) {
    error = "Couldn't open file mapping with CreateFileMapping()";
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return nullptr;
  }
  if (size.QuadPart == 0) {
    // An empty file cannot be mapped; it is no image either.
    error = "Unrecognized file format";
    CloseHandle(file);
    return nullptr;
  }
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) {
    error = "Couldn't open file mapping with CreateFileMapping()";
    CloseHandle(file);
    return nullptr;
  }
  // Offset 0 and length 0 map the whole file.
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    error = "Couldn't map view of file with MapViewOfFile()";
    CloseHandle(mapping);
    CloseHandle(file);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<MappedImage>(new MappedImage(
      file, mapping, static_cast<const std::uint8_t*>(view), static_cast<std::size_t>(size.QuadPart)));
}

std::unique_ptr<MappedImage> MappedImage::Open(const std::string& path, std::string& error) {
  // Write sharing lets the open succeed while another program holds the file open for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "Cannot open " + path;
    return nullptr;
  }
  return Map(file, error);
}

// Released in the reverse order of creation: view, mapping, file.
MappedImage::~MappedImage() {
  UnmapViewOfFile(view_);
  CloseHandle(mapping_);
  CloseHandle(file_);
}

// The callback keeps the handle without owning it, so the process handle must stay open as long as
// the callback is used. A read that stops at an unreadable page counts as failed.
dbginfo::MemoryReader ProcessMemoryReader(HANDLE process) {
  return [process](std::uint32_t address, std::span<std::uint8_t> out) {
    SIZE_T done = 0;
    return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                             out.data(), out.size(), &done) &&
           done == out.size();
  };
}

}  // namespace vexal::debugger
