// The type table of one image (sstGlobalTypes) and the questions asked of it: the record of a
// type index, sizes, pointees, members, named aggregates, and printable names. Indices below
// 0x1000 are primitive types; records are decoded on demand and every field is bounds-checked.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debugger/dbginfo/byte_view.h"

namespace vexal::dbginfo {

inline constexpr std::uint16_t kLfPointer = 0x0002, kLfArray = 0x0003, kLfStructure = 0x0005,
                               kLfUnion = 0x0006, kLfEnum = 0x0007, kLfProcedure = 0x0008,
                               kLfArgList = 0x0201, kLfFieldList = 0x0204,
                               kLfEnumerate = 0x0403, kLfMember = 0x0406;

struct TypeMemberView {
  std::uint16_t leaf = 0;       // kLfMember or kLfEnumerate
  std::string_view name;
  std::uint16_t type = 0;       // members only
  std::int64_t offset = 0;      // byte offset of a member, or an enumerator's value
};

// What a structure, union, array or enumeration record says.
struct AggregateView {
  std::uint16_t leaf = 0;
  std::uint16_t memberCount = 0;
  std::uint16_t fieldList = 0;
  std::uint16_t elementType = 0;  // arrays; the underlying type for enumerations
  std::int64_t byteSize = 0;
  std::string_view name;
};

class DbgTypes {
 public:
  // Takes a copy of the subsection; false (and an empty table) when its header does not fit.
  // `truncated` is set when the offsets ran past the end and the count was cut.
  bool Load(std::span<const std::uint8_t> subsection, bool& truncated);
  void Clear();

  std::uint32_t Count() const { return count_; }
  bool Valid(std::uint32_t index) const { return index >= 0x1000 && index - 0x1000 < count_; }
  // The whole record, its 16-bit length first; empty for primitive or bad indices.
  ByteView Record(std::uint32_t index) const;
  std::uint16_t Leaf(std::uint32_t index) const;

  std::optional<AggregateView> Aggregate(std::uint32_t index) const;
  // Pointer records: the pointee type.
  std::optional<std::uint16_t> Pointee(std::uint32_t index) const;
  // Walks a field list; stops at the first entry that does not fit or is unknown.
  void Members(std::uint32_t fieldList,
               const std::function<void(const TypeMemberView&)>& visit) const;
  std::optional<TypeMemberView> FindMember(std::uint32_t structure, std::string_view name) const;

  // Size in bytes, 0 when unknown.
  std::uint32_t SizeOf(std::uint32_t index) const;
  // The type index of the first structure, union or array record with that name, 0 when none.
  std::uint16_t NamedAggregate(std::string_view name) const;
  // A C-like name: "int", "struct node *", "char[16]", "enum colour", "int (*)()" and so on.
  std::string Describe(std::uint32_t index) const;

 private:
  std::string Describe(std::uint32_t index, int depth) const;
  std::vector<std::uint8_t> bytes_;
  std::uint32_t count_ = 0;
  std::size_t recordsAt_ = 0;
  mutable std::unordered_map<std::string, std::uint16_t> byName_;
  mutable bool byNameBuilt_ = false;
};

// Primitive types.
std::uint32_t PrimitiveSize(std::uint32_t index);
std::uint16_t PrimitivePointee(std::uint32_t index);  // 0 when unknown
std::string_view PrimitiveName(std::uint32_t index);  // "unknown type" when not listed

}  // namespace vexal::dbginfo
