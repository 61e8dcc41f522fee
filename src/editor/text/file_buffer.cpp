// Reading whole files fast; see file_buffer.h. The direct path uses only the C library, and is
// checked against the file's size and time before and after, so a file that changes while it is
// read is read again through the FileSystem.
#include "editor/text/file_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "platform/os_primitives.h"

namespace vexal {

namespace {

constexpr std::size_t kPartBytes = 8u << 20;  // below this a part is not worth a thread

bool ReadPart(const std::string& path, char* into, std::uint64_t offset, std::size_t length) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::setvbuf(f, nullptr, _IONBF, 0);
  bool ok = SeekFile(f, offset);
  std::size_t done = 0;
  while (ok && done < length) {
    const std::size_t n = std::fread(into + done, 1, length - done, f);
    if (n == 0) ok = false;
    done += n;
  }
  std::fclose(f);
  return ok;
}

FileError ThroughFileSystem(FileSystem& fs, const std::string& path, FileBuffer& out) {
  std::string bytes;
  if (FileError e = fs.ReadFile(path, bytes)) return e;
  out.data.reset(new (std::nothrow) char[bytes.size() + 1]);
  if (!out.data) {
    out.outOfMemory = true;
    return FileError{FileError::Other, "Not enough memory"};
  }
  std::memcpy(out.data.get(), bytes.data(), bytes.size());
  out.size = bytes.size();
  return {};
}

}  // namespace

unsigned ParallelParts(std::size_t bytes) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::clamp<std::size_t>(bytes / kPartBytes, 1, std::min(cores, 8u)));
}

FileError ReadWholeFile(FileSystem& fs, const std::string& path, FileBuffer& out) {
  out = FileBuffer{};
  if (&fs != &RealFileSystem()) return ThroughFileSystem(fs, path, out);
  const auto before = fs.Stat(path);
  if (!before || before->isDirectory || before->size >= (std::uint64_t{1} << 40))
    return ThroughFileSystem(fs, path, out);
  const std::size_t size = static_cast<std::size_t>(before->size);
  std::unique_ptr<char[]> data(new (std::nothrow) char[size + 1]);
  if (!data) {
    out.outOfMemory = true;
    return FileError{FileError::Other, "Not enough memory"};
  }
  const unsigned parts = ParallelParts(size);
  const std::size_t step = size / parts + 1;
  std::atomic<bool> ok = true;
  auto readPart = [&](unsigned i) {
    const std::size_t from = std::min(size, i * step);
    const std::size_t to = std::min(size, from + step);
    if (to > from && !ReadPart(path, data.get() + from, from, to - from)) ok = false;
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned i = 1; i < parts; ++i) threads.emplace_back(readPart, i);
  } catch (...) {
    ok = false;  // no threads to spare: read the simple way below
  }
  if (ok) readPart(0);
  for (std::thread& t : threads) t.join();
  const auto after = fs.Stat(path);
  if (!ok || !after || after->size != before->size || after->modified != before->modified)
    return ThroughFileSystem(fs, path, out);  // it changed under us, or could not be opened
  out.data = std::move(data);
  out.size = size;
  return {};
}

}  // namespace vexal
