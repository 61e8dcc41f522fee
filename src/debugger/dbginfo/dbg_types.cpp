// Decoding of type records on demand. Sizes, member offsets and enumerator values are numeric
// leaves wherever they occur, so the fields after them move with their length. Unions are
// laid out like structures. Names of types that refer to themselves stop at a fixed depth.
#include "debugger/dbginfo/dbg_types.h"

namespace vexal::dbginfo {

namespace {
// Load copies a type subsection and records where its offset table ends; nothing else is decoded
// until a question is asked. Each query goes through Record, which turns a type index into a
// bounded view of one record, and Aggregate, Pointee and Members read fields from that view. The
// names and views they hand out point into the copy, so they are good only until the next Load or
// Clear. SizeOf, NamedAggregate and Describe build on these and answer with a neutral value when a
// record does not fit.
constexpr int kMaxDepth = 12;
// The size leaf has a variable length and the name follows it: a size of 12 takes two bytes and
// puts the name at 16, while a 0x8004 leaf takes six and puts it at 20.
constexpr std::size_t kAggregateSizeAt = 14;  // structures and unions
constexpr std::size_t kArraySizeAt = 8;
}  // namespace

// The kind decides width and sign. Bytes 02 80 00 90 are kind 0x8002 with value 0x9000, so 36864
// and length 4; under kind 0x8001 the same two value bytes give -28672. An unlisted kind gives
// nullopt, because without its length the fields after it cannot be found.
std::optional<Numeric> ReadNumeric(const ByteView& v, std::size_t at) {
  auto leaf = v.U16(at);
  if (!leaf) return std::nullopt;
  if (*leaf < 0x8000) return Numeric{*leaf, 2};
  switch (*leaf) {
    case 0x8000:
      if (auto b = v.U8(at + 2)) return Numeric{static_cast<std::int8_t>(*b), 3};
      break;
    case 0x8001:
      if (auto w = v.U16(at + 2)) return Numeric{static_cast<std::int16_t>(*w), 4};
      break;
    case 0x8002:
      if (auto w = v.U16(at + 2)) return Numeric{*w, 4};
      break;
    case 0x8003:
      if (auto d = v.U32(at + 2)) return Numeric{static_cast<std::int32_t>(*d), 6};
      break;
    case 0x8004:
      if (auto d = v.U32(at + 2)) return Numeric{*d, 6};
      break;
    case 0x8009:
    case 0x800A: {
      auto lo = v.U32(at + 2), hi = v.U32(at + 6);
      if (lo && hi)
        return Numeric{static_cast<std::int64_t>((static_cast<std::uint64_t>(*hi) << 32) | *lo), 10};
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

bool DbgTypes::Load(std::span<const std::uint8_t> subsection, bool& truncated) {
  Clear();
  truncated = false;
  ByteView v(subsection);
  auto count = v.U32(4);
  if (!count) return false;
  // Cannot wrap below zero: reading the count at offset 4 has shown that there are at least 8
  // bytes.
  std::uint64_t fit = (subsection.size() - 8) / 4;
  std::uint32_t n = *count;
  if (n > fit) {
    n = static_cast<std::uint32_t>(fit);
    truncated = true;
  }
  bytes_.assign(subsection.begin(), subsection.end());
  count_ = n;
  // Record offsets count from the end of the offset table as declared, so the uncut count is used:
  // 3 types put the records at 20. A declared table that overruns the data moves this to the end,
  // where lookups come back empty.
  recordsAt_ = 8 + 4ull * *count > subsection.size() ? subsection.size() : 8 + 4ull * *count;
  return true;
}

void DbgTypes::Clear() {
  bytes_.clear();
  count_ = 0;
  recordsAt_ = 0;
  byName_.clear();
  // Without this reset NamedAggregate would trust an empty or outdated name map after the next
  // Load.
  byNameBuilt_ = false;
}

ByteView DbgTypes::Record(std::uint32_t index) const {
  if (!Valid(index)) return {};
  ByteView all(bytes_);
  // Index 0x1003 has its offset at 8 + 4 * 3 = 20.
  std::uint32_t offset = all.U32Or0(8 + 4ull * (index - 0x1000));
  std::size_t at = recordsAt_ + offset;
  if (offset > bytes_.size()) return {};
  auto length = all.U16(at);
  if (!length || *length < 2) return {};
  // The stored length leaves out its own two bytes, hence the 2 added; a record that runs past the
  // data becomes an empty view.
  return all.Sub(at, 2u + *length);
}

std::uint16_t DbgTypes::Leaf(std::uint32_t index) const { return Record(index).U16Or0(2); }

std::optional<AggregateView> DbgTypes::Aggregate(std::uint32_t index) const {
  ByteView r = Record(index);
  auto leaf = r.U16(2);
  if (!leaf) return std::nullopt;
  AggregateView a;
  a.leaf = *leaf;
  std::size_t nameAt = 0;
  if (*leaf == kLfStructure || *leaf == kLfUnion) {
    auto count = r.U16(4), fields = r.U16(6);
    auto size = ReadNumeric(r, kAggregateSizeAt);
    if (!count || !fields || !size) return std::nullopt;
    a.memberCount = *count;
    a.fieldList = *fields;
    a.byteSize = size->value;
    nameAt = kAggregateSizeAt + size->length;
  } else if (*leaf == kLfArray) {
    auto element = r.U16(4);
    auto size = ReadNumeric(r, kArraySizeAt);
    if (!element || !size) return std::nullopt;
    a.elementType = *element;
    a.byteSize = size->value;
    nameAt = kArraySizeAt + size->length;
  } else if (*leaf == kLfEnum) {
    auto count = r.U16(4), underlying = r.U16(6), fields = r.U16(8);
    if (!count || !underlying || !fields) return std::nullopt;
    a.memberCount = *count;
    a.elementType = *underlying;
    a.fieldList = *fields;
    // Enumeration records are given a fixed size of 4, and with no size leaf in the way the name
    // is always at 12.
    a.byteSize = 4;
    nameAt = 12;
  } else {
    return std::nullopt;
  }
  // A name that does not fit is left empty; the rest of the record is still usable.
  if (auto name = r.Name(nameAt)) a.name = *name;
  return a;
}

std::optional<std::uint16_t> DbgTypes::Pointee(std::uint32_t index) const {
  ByteView r = Record(index);
  if (r.U16Or0(2) != kLfPointer) return std::nullopt;
  return r.U16(6);
}

void DbgTypes::Members(std::uint32_t fieldList,
                       const std::function<void(const TypeMemberView&)>& visit) const {
  ByteView r = Record(fieldList);
  if (r.U16Or0(2) != kLfFieldList) return;
  std::size_t at = 4;
  while (at < r.Size()) {
    auto byte = r.U8(at);
    // A byte of 0xF3 skips three bytes, itself included. 0xF0 is left out because it would skip
    // none and the loop would never end. The leaves handled below have low bytes 06 and 03, so
    // they cannot be taken for padding.
    if (*byte > 0xF0) {  // padding: the low four bits count the bytes to skip
      at += *byte & 0x0F;
      continue;
    }
    auto leaf = r.U16(at);
    if (!leaf) return;
    TypeMemberView m;
    m.leaf = *leaf;
    std::size_t valueAt;
    if (*leaf == kLfMember) {
      auto type = r.U16(at + 2);
      if (!type) return;
      m.type = *type;
      valueAt = at + 6;
    } else if (*leaf == kLfEnumerate) {
      valueAt = at + 4;
    } else {
      return;
    }
    auto value = ReadNumeric(r, valueAt);
    if (!value) return;
    m.offset = value->value;
    auto name = r.Name(valueAt + value->length);
    if (!name) return;
    m.name = *name;
    visit(m);
    // The entry's length is known only after its value and name are read. A member at 4 with a
    // small offset has its value at 10 and its name at 12; a 3-character name puts the next entry
    // at 16.
    at = valueAt + value->length + 1 + name->size();
  }
}

std::optional<TypeMemberView> DbgTypes::FindMember(std::uint32_t structure,
                                                   std::string_view name) const {
  auto a = Aggregate(structure);
  if (!a || (a->leaf != kLfStructure && a->leaf != kLfUnion)) return std::nullopt;
  std::optional<TypeMemberView> found;
  Members(a->fieldList, [&](const TypeMemberView& m) {
    // The walk cannot be stopped from here, so the test on found keeps the first match.
    if (!found && m.leaf == kLfMember && m.name == name) found = m;
  });
  return found;
}

std::uint32_t DbgTypes::SizeOf(std::uint32_t index) const {
  if (index < 0x1000) return PrimitiveSize(index);
  switch (Leaf(index)) {
    case kLfPointer:
    case kLfEnum:
      return 4;
    case kLfArray:
    case kLfStructure:
    case kLfUnion: {
      auto a = Aggregate(index);
      // Leaves can be negative or 64 bits wide; a size that does not fit the result is reported as
      // unknown.
      if (!a || a->byteSize < 0 || a->byteSize > 0xFFFFFFFFll) return 0;
      return static_cast<std::uint32_t>(a->byteSize);
    }
    default:
      return 0;
  }
}

std::uint16_t DbgTypes::NamedAggregate(std::string_view name) const {
  if (!byNameBuilt_) {
    // The map is filled on the first lookup and reused until Clear. emplace leaves an existing key
    // alone, so the lowest index wins for a repeated name.
    byNameBuilt_ = true;
    for (std::uint32_t i = 0; i < count_; ++i) {
      std::uint16_t index = static_cast<std::uint16_t>(0x1000 + i);
      std::uint16_t leaf = Leaf(index);
      if (leaf != kLfArray && leaf != kLfStructure && leaf != kLfUnion) continue;
      auto a = Aggregate(index);
      if (a && !a->name.empty()) byName_.emplace(std::string(a->name), index);
    }
  }
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? 0 : it->second;
}

std::string DbgTypes::Describe(std::uint32_t index) const { return Describe(index, 0); }

std::string DbgTypes::Describe(std::uint32_t index, int depth) const {
  if (index < 0x1000) return std::string(PrimitiveName(index));
  // Pointers, arrays and procedures recurse, while structures print only their name. A pointer
  // record that points to itself ends as "..." followed by twelve " *".
  if (depth >= kMaxDepth) return "...";
  if (!Valid(index)) return "unknown type";
  switch (Leaf(index)) {
    case kLfPointer: {
      auto p = Pointee(index);
      return p ? Describe(*p, depth + 1) + " *" : "unknown type";
    }
    case kLfArray: {
      auto a = Aggregate(index);
      if (!a) return "unknown type";
      std::uint32_t element = SizeOf(a->elementType);
      std::string base = Describe(a->elementType, depth + 1);
      // An unknown element size would mean dividing by zero, so the count is left out. Otherwise
      // 40 bytes of 4-byte elements print as "[10]".
      if (element == 0 || a->byteSize <= 0) return base + "[]";
      return base + "[" + std::to_string(a->byteSize / element) + "]";
    }
    case kLfStructure:
    case kLfUnion:
    case kLfEnum: {
      auto a = Aggregate(index);
      if (!a) return "unknown type";
      const char* word = a->leaf == kLfStructure ? "struct " : a->leaf == kLfUnion ? "union " : "enum ";
      return word + (a->name.empty() ? std::string("<unnamed>") : std::string(a->name));
    }
    case kLfProcedure: {
      ByteView r = Record(index);
      auto ret = r.U16(4);
      return ret ? Describe(*ret, depth + 1) + " ()" : "function";
    }
    default:
      return "unknown type";
  }
}

}  // namespace vexal::dbginfo
