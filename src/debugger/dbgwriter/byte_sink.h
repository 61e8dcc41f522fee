// Little-endian output buffer shared by the writers: appends integers, length-prefixed names
// and numeric leaves, and patches values already written.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vexal::dbgwriter {

class ByteSink {
 public:
  void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) { U8(v); U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v); U16(v >> 16); }
  void Bytes(const void* data, std::size_t n) {
    auto p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Bytes(const std::vector<std::uint8_t>& v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // One length byte and at most 255 characters.
  void Name(std::string_view name) {
    if (name.size() > 255) name = name.substr(0, 255);
    U8(static_cast<std::uint32_t>(name.size()));
    Bytes(name.data(), name.size());
  }
  // A numeric leaf in its smallest form.
  void Numeric(std::int64_t v) {
    if (v >= 0 && v < 0x8000) { U16(static_cast<std::uint32_t>(v)); return; }
    if (v >= -128 && v < 0) { U16(0x8000); U8(static_cast<std::uint32_t>(v)); return; }
    if (v >= -32768 && v < 0) { U16(0x8001); U16(static_cast<std::uint32_t>(v)); return; }
    if (v >= 0 && v <= 0xFFFF) { U16(0x8002); U16(static_cast<std::uint32_t>(v)); return; }
    if (v >= INT32_MIN && v < 0) { U16(0x8003); U32(static_cast<std::uint32_t>(v)); return; }
    if (v >= 0 && v <= 0xFFFFFFFFll) { U16(0x8004); U32(static_cast<std::uint32_t>(v)); return; }
    U16(0x8009);  // quadword
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
  }
  void AlignZero(std::size_t a) { while (bytes_.size() % a) U8(0); }
  // Pads with the CodeView padding bytes 0xF3 0xF2 0xF1 (each says how many follow it).
  void AlignPad(std::size_t a, std::size_t base = 0) {
    while ((bytes_.size() - base) % a) {
      std::size_t left = a - (bytes_.size() - base) % a;
      U8(0xF0 | static_cast<std::uint32_t>(left));
    }
  }
  void Patch16(std::size_t at, std::uint32_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v);
    bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void Patch32(std::size_t at, std::uint32_t v) { Patch16(at, v); Patch16(at + 2, v >> 16); }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t>& Data() { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace vexal::dbgwriter
