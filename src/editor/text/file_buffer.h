// A whole file's bytes in one buffer. The operating system's files are read straight into an
// exactly sized buffer, large ones in parallel parts; any other FileSystem (the tests' in-memory
// one) is read through its ReadFile. Errors are always those of the FileSystem.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace vexal {

struct FileBuffer {
  std::unique_ptr<char[]> data;  // size bytes plus one spare byte
  std::size_t size = 0;
  bool outOfMemory = false;  // set with an error when the buffer could not be had
};

FileError ReadWholeFile(FileSystem& fs, const std::string& path, FileBuffer& out);

// How many threads large reads and line splitting may use (1: none besides the caller's).
unsigned ParallelParts(std::size_t bytes);

}  // namespace vexal
