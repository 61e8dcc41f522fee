// Encodes type records: each record is its length, its leaf kind and its body, padded to four
// bytes; sizes and member offsets are numeric leaves; unions use the structure layout.
#include "debugger/dbgwriter/type_table.h"

#include "debugger/dbgwriter/byte_sink.h"

namespace vexal::dbgwriter {

namespace {
constexpr std::uint16_t kLfPointer = 0x0002, kLfArray = 0x0003, kLfStructure = 0x0005,
                        kLfUnion = 0x0006, kLfEnum = 0x0007, kLfProcedure = 0x0008,
                        kLfArgList = 0x0201, kLfFieldList = 0x0204, kLfEnumerate = 0x0403,
                        kLfMember = 0x0406;
// Indices below this value denote primitive types, so a record's index is this base plus its
// position in records_.
constexpr std::uint16_t kFirstIndex = 0x1000;
}  // namespace

std::uint16_t TypeTable::Push(std::vector<std::uint8_t> leafAndBody) {
  // Records are never removed or reordered, so an index stays valid for the life of the table. The
  // first record gets 0x1000 and the third 0x1002.
  records_.push_back(std::move(leafAndBody));
  return static_cast<std::uint16_t>(kFirstIndex + records_.size() - 1);
}

std::uint16_t TypeTable::AddRaw(std::span<const std::uint8_t> leafAndBody) {
  return Push({leafAndBody.begin(), leafAndBody.end()});
}

std::uint16_t TypeTable::AddPointer(std::uint16_t pointee) {
  ByteSink s;
  s.U16(kLfPointer);
  s.U16(0x000A);  // 32-bit near pointer
  s.U16(pointee);
  return Push(s.Take());
}

std::uint16_t TypeTable::AddArray(std::uint16_t element, std::uint32_t byteSize,
                                  std::string_view name) {
  ByteSink s;
  s.U16(kLfArray);
  s.U16(element);
  s.U16(0x0074);  // index type: int
  s.Numeric(byteSize);
  s.Name(name);
  return Push(s.Take());
}

std::uint16_t TypeTable::FieldList(const std::vector<TypeMember>& members) {
  // The whole list becomes one record of its own, which the structure or union then refers to by
  // index.
  ByteSink s;
  s.U16(kLfFieldList);
  for (const TypeMember& m : members) {
    s.U16(kLfMember);
    s.U16(m.type);
    s.U16(3);  // public
    s.Numeric(m.offset);
    s.Name(m.name);
    s.AlignPad(4, 2);  // counted as if the record's length came first
  }
  return Push(s.Take());
}

std::vector<std::uint8_t> TypeTable::Aggregate(std::uint16_t leaf, std::string_view tag,
                                               std::uint32_t byteSize,
                                               const std::vector<TypeMember>& members) {
  // This adds the field list to the table, but the aggregate itself is only returned. AddStructure
  // and AddUnion then push it, while DefineStructure puts it into a slot reserved earlier.
  std::uint16_t fields = FieldList(members);
  ByteSink s;
  s.U16(leaf);
  s.U16(static_cast<std::uint32_t>(members.size()));
  s.U16(fields);
  s.U16(0);  // properties
  s.U16(0);  // derivation list
  s.U16(0);  // virtual shape
  s.Numeric(byteSize);
  s.Name(tag);
  return s.Take();
}

std::uint16_t TypeTable::AddStructure(std::string_view tag, std::uint32_t byteSize,
                                      const std::vector<TypeMember>& members) {
  return Push(Aggregate(kLfStructure, tag, byteSize, members));
}

std::uint16_t TypeTable::AddUnion(std::string_view tag, std::uint32_t byteSize,
                                  const std::vector<TypeMember>& members) {
  return Push(Aggregate(kLfUnion, tag, byteSize, members));
}

// The empty record holds the place, so pointers and members can use the index before the
// structure's own fields are known.
std::uint16_t TypeTable::DeclareStructure() { return Push({}); }

void TypeTable::DefineStructure(std::uint16_t index, std::string_view tag,
                                std::uint32_t byteSize, const std::vector<TypeMember>& members) {
  // An index below 0x1000 wraps to a huge slot number and is rejected by the same test as one past
  // the end; both leave the table unchanged.
  std::size_t slot = static_cast<std::size_t>(index) - kFirstIndex;
  if (slot >= records_.size()) return;
  // Aggregate appends a field list and may reallocate records_. The right side of an assignment is
  // evaluated first, so the slot is looked up only afterwards.
  records_[slot] = Aggregate(kLfStructure, tag, byteSize, members);
}

std::uint16_t TypeTable::AddEnum(std::string_view tag, std::uint16_t underlying,
                                 const std::vector<Enumerator>& values) {
  ByteSink f;
  f.U16(kLfFieldList);
  for (const Enumerator& e : values) {
    f.U16(kLfEnumerate);
    f.U16(3);
    f.Numeric(e.value);
    f.Name(e.name);
    f.AlignPad(4, 2);
  }
  // The enumerators go in first because the enum record needs their index. The call thus adds two
  // records and returns the index of the second.
  std::uint16_t fields = Push(f.Take());
  ByteSink s;
  s.U16(kLfEnum);
  s.U16(static_cast<std::uint32_t>(values.size()));
  s.U16(underlying);
  s.U16(fields);
  s.U16(0);
  s.Name(tag);
  return Push(s.Take());
}

std::uint16_t TypeTable::AddProcedure(std::uint16_t returnType,
                                      const std::vector<std::uint16_t>& parameters) {
  ByteSink a;
  a.U16(kLfArgList);
  a.U16(static_cast<std::uint32_t>(parameters.size()));
  for (std::uint16_t p : parameters) a.U16(p);
  // The argument list is likewise a separate record, pushed before the procedure that names it.
  std::uint16_t args = Push(a.Take());
  ByteSink s;
  s.U16(kLfProcedure);
  s.U16(returnType);
  s.U8(0);  // near C calling convention
  s.U8(0);
  s.U16(static_cast<std::uint32_t>(parameters.size()));
  s.U16(args);
  return Push(s.Take());
}

std::vector<std::uint8_t> TypeTable::Encode() const {
  ByteSink records;
  std::vector<std::uint32_t> offsets;
  for (const auto& r : records_) {
    // Offsets count from the first record, not from the start of the subsection, so the header and
    // offset table can be written afterwards without adjusting them.
    offsets.push_back(static_cast<std::uint32_t>(records.Size()));
    std::size_t start = records.Size();
    records.U16(0);
    if (r.empty()) records.U16(0);  // a declared structure never defined: an empty leaf
    records.Bytes(r);
    records.AlignPad(4, start);
    // The length leaves out its own two bytes but includes the padding: 7 bytes of leaf and body
    // end at 9, are padded to 12 and get length 10.
    records.Patch16(start, static_cast<std::uint32_t>(records.Size() - start - 2));
  }
  ByteSink s;
  s.U32(0);  // flags
  s.U32(static_cast<std::uint32_t>(offsets.size()));
  for (std::uint32_t o : offsets) s.U32(o);
  s.Bytes(records.Data());
  return s.Take();
}

}  // namespace vexal::dbgwriter
