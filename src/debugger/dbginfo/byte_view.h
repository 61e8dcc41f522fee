// Bounds-checked little-endian reads from a byte span. Every read says whether it fitted; the
// reader never looks outside the span it was given.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vexal::dbginfo {

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  std::span<const std::uint8_t> Span() const { return bytes_; }
  bool Has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }

  std::optional<std::uint8_t> U8(std::size_t at) const {
    if (!Has(at, 1)) return std::nullopt;
    return bytes_[at];
  }
  std::optional<std::uint16_t> U16(std::size_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  std::optional<std::uint32_t> U32(std::size_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(bytes_[at]) | (static_cast<std::uint32_t>(bytes_[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes_[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
  }
  // Same, with 0 when out of range, for callers that checked the extent already.
  std::uint16_t U16Or0(std::size_t at) const { return U16(at).value_or(0); }
  std::uint32_t U32Or0(std::size_t at) const { return U32(at).value_or(0); }

  // A name of one length byte and that many characters.
  std::optional<std::string_view> Name(std::size_t at) const {
    auto n = U8(at);
    if (!n || !Has(at + 1, *n)) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + at + 1, *n);
  }
  // A zero-terminated string that ends inside the span (at most `limit` characters).
  std::optional<std::string_view> CString(std::size_t at, std::size_t limit = 4096) const {
    if (at >= bytes_.size()) return std::nullopt;
    for (std::size_t i = at; i < bytes_.size() && i - at <= limit; ++i)
      if (bytes_[i] == 0)
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + at, i - at);
    return std::nullopt;
  }
  ByteView Sub(std::size_t at, std::size_t n) const {
    if (!Has(at, n)) return ByteView();
    return ByteView(bytes_.subspan(at, n));
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// A numeric leaf: below 0x8000 the value itself, else a kind followed by the value.
struct Numeric {
  std::int64_t value = 0;
  std::size_t length = 0;  // bytes taken, kind included
};
std::optional<Numeric> ReadNumeric(const ByteView& v, std::size_t at);

}  // namespace vexal::dbginfo
