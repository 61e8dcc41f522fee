// Symbol tables by name. A symbol's bucket comes from the CodeView 4 name hash; new symbols go
// to the head of their bucket, so of two equal names the newer is found. The table starts
// with 1024 buckets and doubles them as it fills, keeping lookups short for large programs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::dbginfo {

inline constexpr std::uint16_t kStringConstantKind = 3;

struct DbgSymbol {
  std::string name;
  std::uint16_t kind = 0;       // the CodeView record kind, or 3 for a string constant
  std::uint16_t type = 0;       // type index; for functions the record kind
  std::uint32_t value = 0;      // run-time address
  std::string text;             // a string constant's text
  std::uint32_t functionModule = 0;  // for functions: module number and position of the
  std::uint32_t functionIndex = 0;   // DbgFunction; module 0 for anything else
  bool IsFunction() const { return functionModule != 0; }
};

// The CodeView 4 symbol-name hash.
std::uint32_t CodeViewNameHash(std::string_view name);

class SymbolHash {
 public:
  void Add(DbgSymbol symbol);
  const DbgSymbol* Find(std::string_view name) const;
  std::size_t Size() const { return symbols_.size(); }
  bool Empty() const { return symbols_.empty(); }
  // In the order they were added.
  const std::vector<DbgSymbol>& Symbols() const { return symbols_; }
  std::size_t BucketCount() const { return heads_.size(); }

 private:
  void Link(std::uint32_t index);
  std::size_t Bucket(std::uint32_t hash) const;
  std::uint32_t bits_ = 0;
  std::vector<DbgSymbol> symbols_;
  std::vector<std::uint32_t> hashes_;
  std::vector<std::uint32_t> next_;    // chain links, kNone at the end
  std::vector<std::uint32_t> heads_;
};

}  // namespace vexal::dbginfo
