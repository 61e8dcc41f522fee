// The name hash shared by keyword tables, the function index and the structure index, and the
// 13-bucket tables built on it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::analysis {

inline constexpr int kHashBuckets = 13;

// h = (h << 2) ^ c for every character taken as a signed byte, in 32 bits.
std::int32_t NameHash(std::string_view name);
// |h mod 13| with the signed remainder.
int HashBucket(std::int32_t hash);
inline int BucketOf(std::string_view name) { return HashBucket(NameHash(name)); }
// The hash as the 16-bit number kept in index entries.
inline std::uint16_t ShortHash(std::string_view name) {
  return static_cast<std::uint16_t>(NameHash(name) & 0xFFFF);
}

// A set of names in 13 buckets, each in insertion order. Used for keyword tables (duplicates are
// kept, as the built-in lists have them) and for the call sets (names added once).
class NameTable {
 public:
  void Add(std::string_view name) { buckets_[BucketOf(name)].emplace_back(name); }
  bool AddOnce(std::string_view name);  // false when already there
  bool Contains(std::string_view name) const;
  const std::vector<std::string>& Bucket(int b) const { return buckets_[b]; }
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // Every name, bucket by bucket, each bucket in insertion order.
  std::vector<std::string> All() const;
  void Clear() { buckets_ = {}; }

 private:
  std::array<std::vector<std::string>, kHashBuckets> buckets_;
};

}  // namespace vexal::analysis
