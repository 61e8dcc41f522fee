// A read-only view of an executable or DLL file, mapped whole, for the debug information
// reader. The view and the file handle live as long as the object (the debugger keeps the
// program's view for the whole run). Also: the debuggee's memory as a reader callback.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "debugger/dbginfo/debug_info.h"

namespace vexal::debugger {

class MappedImage {
 public:
  // Takes ownership of `file` (closed when the object goes, or at once on failure). On failure
  // returns null and sets `error` to the text for the user.
  static std::unique_ptr<MappedImage> Map(HANDLE file, std::string& error);
  // Opens `path` for reading and maps it.
  static std::unique_ptr<MappedImage> Open(const std::string& path, std::string& error);
  ~MappedImage();
  MappedImage(const MappedImage&) = delete;
  MappedImage& operator=(const MappedImage&) = delete;

  std::span<const std::uint8_t> Bytes() const { return {view_, size_}; }

 private:
  MappedImage(HANDLE file, HANDLE mapping, const std::uint8_t* view, std::size_t size)
      : file_(file), mapping_(mapping), view_(view), size_(size) {}
  HANDLE file_;
  HANDLE mapping_;
  const std::uint8_t* view_;
  std::size_t size_;
};

// Reads the debuggee's memory; fails unless every byte was read.
dbginfo::MemoryReader ProcessMemoryReader(HANDLE process);

}  // namespace vexal::debugger
