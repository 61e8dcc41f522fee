// Owners of the Windows objects the frame creates: a GDI object (font, pen, brush, bitmap)
// deleted with its owner, and the shared block (the named file mapping other processes write
// their requests into) unmapped and closed with its owner.
#pragma once
#include <windows.h>

#include <cstddef>
#include <utility>

namespace vexal {

template <typename Handle>
class GdiOwner {
 public:
  GdiOwner() = default;
  explicit GdiOwner(Handle handle) : handle_(handle) {}
  ~GdiOwner() { reset(); }
  GdiOwner(const GdiOwner&) = delete;
  GdiOwner& operator=(const GdiOwner&) = delete;
  GdiOwner(GdiOwner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiOwner& operator=(GdiOwner&& other) noexcept {
    if (this != &other) reset(std::exchange(other.handle_, nullptr));
    return *this;
  }

  [[nodiscard]] Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(Handle handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

class SharedBlock {
 public:
  SharedBlock() = default;
  ~SharedBlock() { Close(); }
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  // Creates (or opens, when another instance made it) the block; false when the system refuses.
  bool Open(const char* name, std::size_t size, std::size_t mapped) {
    Close();
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), name);
    if (!mapping_) return false;
    view_ = static_cast<char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, mapped));
    return view_ != nullptr;
  }
  void Close() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    view_ = nullptr;
    mapping_ = nullptr;
  }
  // The mapped bytes, or null.
  [[nodiscard]] char* view() const { return view_; }

 private:
  HANDLE mapping_ = nullptr;
  char* view_ = nullptr;
};

}  // namespace vexal
