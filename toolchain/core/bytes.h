// Little helpers for reading and writing little-endian binary files with bounds checks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal::toolchain {

// Reads fixed-size little-endian values; reads outside the buffer give 0 (check with Has first).
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : b_(bytes) {}
  bool Has(std::uint64_t offset, std::uint64_t count) const { return offset + count <= b_.size(); }
  std::uint8_t U8(std::uint64_t at) const { return Has(at, 1) ? static_cast<std::uint8_t>(b_[at]) : 0; }
  std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8)); }
  std::uint32_t U32(std::uint64_t at) const {
    return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
  }
  // The NUL-terminated string at `base + at`, kept within [base, base + limit).
  std::string CString(std::uint64_t base, std::uint64_t limit, std::uint64_t at) const {
    std::string s;
    for (std::uint64_t i = at; i < limit && Has(base + i, 1) && b_[base + i] != 0; ++i) s += b_[base + i];
    return s;
  }
  std::size_t size() const { return b_.size(); }
  std::string_view bytes() const { return b_; }

 private:
  std::string_view b_;
};

// Appends little-endian values to a byte string.
class ByteWriter {
 public:
  void U8(std::uint32_t v) { s_ += static_cast<char>(v & 0xFF); }
  void U16(std::uint32_t v) { U8(v), U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void Bytes(std::string_view b) { s_ += b; }
  void Zeros(std::size_t n) { s_.append(n, '\0'); }
  void AlignTo(std::size_t n) { while (s_.size() % n) s_ += '\0'; }
  void Put16(std::size_t at, std::uint32_t v) { s_[at] = char(v & 0xFF), s_[at + 1] = char((v >> 8) & 0xFF); }
  void Put32(std::size_t at, std::uint32_t v) { Put16(at, v & 0xFFFF), Put16(at + 2, v >> 16); }
  std::size_t size() const { return s_.size(); }
  std::string& str() { return s_; }

 private:
  std::string s_;
};

}  // namespace vexal::toolchain
