// The CodeView name hash and the chained symbol table built on it.
#include "debugger/dbginfo/symbol_hash.h"

namespace vexal::dbginfo {

namespace {
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kMinBits = 10;
constexpr std::size_t kMinBuckets = std::size_t{1} << kMinBits;
}  // namespace

std::uint32_t CodeViewNameHash(std::string_view name) {
  std::size_t n = name.size();
  std::uint32_t tail = 0, sum = 0;
  while (n % 4 != 0) {
    tail |= static_cast<std::uint8_t>(name[n - 1]) & 0xDF;
    tail <<= 8;
    --n;
  }
  for (std::size_t i = 0; i < n; i += 4) {
    std::uint32_t word = static_cast<std::uint8_t>(name[i]) |
                         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[i + 1])) << 8) |
                         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[i + 2])) << 16) |
                         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(name[i + 3])) << 24);
    sum ^= word & 0xDFDFDFDFu;
    sum = (sum << 4) | (sum >> 28);
  }
  return sum ^ tail;
}

// The name hash keeps its low bits nearly constant for names that differ only in their
// middle, so the bucket is taken from the top bits of a multiplicative mix of it.
std::size_t SymbolHash::Bucket(std::uint32_t hash) const {
  return static_cast<std::size_t>((hash * 0x9E3779B1u) >> (32 - bits_));
}

void SymbolHash::Link(std::uint32_t index) {
  std::size_t bucket = Bucket(hashes_[index]);
  next_[index] = heads_[bucket];
  heads_[bucket] = index;
}

void SymbolHash::Add(DbgSymbol symbol) {
  if (heads_.empty()) {
    heads_.assign(kMinBuckets, kNone);
    bits_ = kMinBits;
  }
  hashes_.push_back(CodeViewNameHash(symbol.name));
  symbols_.push_back(std::move(symbol));
  next_.push_back(kNone);
  if (symbols_.size() > heads_.size()) {
    // Relink in the order added, so every chain keeps newest first.
    heads_.assign(heads_.size() * 2, kNone);
    ++bits_;
    for (std::uint32_t i = 0; i < symbols_.size(); ++i) Link(i);
  } else {
    Link(static_cast<std::uint32_t>(symbols_.size() - 1));
  }
}

const DbgSymbol* SymbolHash::Find(std::string_view name) const {
  if (heads_.empty()) return nullptr;
  std::uint32_t h = CodeViewNameHash(name);
  for (std::uint32_t i = heads_[Bucket(h)]; i != kNone; i = next_[i])
    if (hashes_[i] == h && symbols_[i].name == name) return &symbols_[i];
  return nullptr;
}

}  // namespace vexal::dbginfo
