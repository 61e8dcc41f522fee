// Builds the type table (sstGlobalTypes) of the NB09 data. Each Add returns the type index of
// the new record (0x1000 upward); primitive types have fixed indices below 0x1000 (see
// kInt and friends). A structure that refers to itself is declared first and defined later.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::dbgwriter {

// Primitive type indices.
inline constexpr std::uint16_t kVoid = 0x0003;
inline constexpr std::uint16_t kChar = 0x0070;      // "char"
inline constexpr std::uint16_t kSignedChar = 0x0010;
inline constexpr std::uint16_t kUnsignedChar = 0x0020;
inline constexpr std::uint16_t kShort = 0x0011;
inline constexpr std::uint16_t kUnsignedShort = 0x0021;
inline constexpr std::uint16_t kInt = 0x0074;
inline constexpr std::uint16_t kUnsignedInt = 0x0075;
inline constexpr std::uint16_t kLong = 0x0012;
inline constexpr std::uint16_t kUnsignedLong = 0x0022;
inline constexpr std::uint16_t kLongLong = 0x0076;
inline constexpr std::uint16_t kUnsignedLongLong = 0x0077;
inline constexpr std::uint16_t kFloat = 0x0040;
inline constexpr std::uint16_t kDouble = 0x0041;
inline constexpr std::uint16_t kCharPointer = 0x0470;  // 32-bit near pointers to primitives
inline constexpr std::uint16_t kIntPointer = 0x0474;
inline constexpr std::uint16_t kVoidPointer = 0x0403;

struct TypeMember {
  std::string name;
  std::uint16_t type = kInt;
  std::uint32_t offset = 0;       // byte offset in the structure (0 for every union member)
};

struct Enumerator {
  std::string name;
  std::int64_t value = 0;
};

class TypeTable {
 public:
  std::uint16_t AddPointer(std::uint16_t pointee);
  // `byteSize` is the whole array's size; `name` is optional (a typedef-like tag).
  std::uint16_t AddArray(std::uint16_t element, std::uint32_t byteSize,
                         std::string_view name = {});
  std::uint16_t AddStructure(std::string_view tag, std::uint32_t byteSize,
                             const std::vector<TypeMember>& members);
  std::uint16_t AddUnion(std::string_view tag, std::uint32_t byteSize,
                         const std::vector<TypeMember>& members);
  std::uint16_t AddEnum(std::string_view tag, std::uint16_t underlying,
                        const std::vector<Enumerator>& values);
  std::uint16_t AddProcedure(std::uint16_t returnType,
                             const std::vector<std::uint16_t>& parameters);

  // Self-referring structures: Declare reserves the index, Define fills it in (once).
  std::uint16_t DeclareStructure();
  void DefineStructure(std::uint16_t index, std::string_view tag, std::uint32_t byteSize,
                       const std::vector<TypeMember>& members);

  // A record given whole after its length: leaf kind and body (for testing damaged records).
  std::uint16_t AddRaw(std::span<const std::uint8_t> leafAndBody);

  std::size_t Count() const { return records_.size(); }
  // The sstGlobalTypes subsection: flags, count, offsets, records.
  std::vector<std::uint8_t> Encode() const;

 private:
  std::uint16_t Push(std::vector<std::uint8_t> leafAndBody);
  std::uint16_t FieldList(const std::vector<TypeMember>& members);
  std::vector<std::uint8_t> Aggregate(std::uint16_t leaf, std::string_view tag,
                                      std::uint32_t byteSize,
                                      const std::vector<TypeMember>& members);
  std::vector<std::vector<std::uint8_t>> records_;  // leaf kind and body, without the length
};

}  // namespace vexal::dbgwriter
