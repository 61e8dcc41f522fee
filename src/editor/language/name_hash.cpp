// The name hash and the bucket tables.
#include "editor/language/name_hash.h"

#include <cstdlib>

namespace vexal::analysis {

// Maps a name to one of 13 buckets by hash, then searches that bucket in order; "if" hashes to
// (105 << 2) ^ 102 = 450 and lands in bucket 450 mod 13 = 8.
std::int32_t NameHash(std::string_view name) {
  std::uint32_t h = 0;  // unsigned so the shift never overflows a signed number
  for (char c : name) h = (h << 2) ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return static_cast<std::int32_t>(h);
}

// The remainder is taken before the absolute value, as std::abs cannot represent the result for
// the lowest 32-bit number. A hash of -15 gives -2, then bucket 2.
int HashBucket(std::int32_t hash) { return std::abs(hash % kHashBuckets); }

bool NameTable::AddOnce(std::string_view name) {
  auto& bucket = buckets_[BucketOf(name)];
  for (const auto& n : bucket)
    if (n == name) return false;
  bucket.emplace_back(name);
  return true;
}

bool NameTable::Contains(std::string_view name) const {
  const auto& bucket = buckets_[BucketOf(name)];
  // Comparing first characters spares most full comparisons; the empty checks keep n[0] and
  // name[0] within their strings.
  for (const auto& n : bucket)
    if (!n.empty() && !name.empty() && n[0] == name[0] && n == name) return true;
  return name.empty() && !bucket.empty() && bucket.front().empty();
}

std::size_t NameTable::Size() const {
  std::size_t n = 0;
  for (const auto& b : buckets_) n += b.size();
  return n;
}

std::vector<std::string> NameTable::All() const {
  std::vector<std::string> all;
  for (const auto& b : buckets_) all.insert(all.end(), b.begin(), b.end());
  return all;
}

}  // namespace vexal::analysis
