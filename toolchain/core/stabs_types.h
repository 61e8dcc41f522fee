// The type strings of one compilation unit's stabs, turned into debugger type indices: the
// primitive C types by their names (or ranges), pointers, arrays, structures, unions, enums.
// Type numbers are the unit's own; definitions are read as they appear ("28=*2" defines 28).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "debugger/dbgwriter/type_table.h"

namespace vexal::toolchain {

class StabsTypes {
 public:
  explicit StabsTypes(dbgwriter::TypeTable& table) : table_(table) {}
  // Reads a type expression (as after "name:p"), registering what it defines. `name` names the
  // type being defined by a "t" or "T" entry, which decides the primitive of a range.
  std::uint16_t Read(std::string_view text, std::string_view name = {});
  std::uint32_t SizeOf(std::uint16_t index) const;
  // Ends the unit: a type referred to but never defined becomes an empty structure.
  void Finish();

 private:
  std::uint16_t Parse(std::string_view& s, std::string_view name, int depth);
  std::uint16_t ParseDefinition(std::string_view& s, int number, std::string_view name, int depth);
  std::uint16_t Pointer(std::uint16_t pointee);
  dbgwriter::TypeTable& table_;
  std::map<int, std::uint16_t> numbers_;      // the unit's type number -> index
  std::map<std::uint16_t, std::uint32_t> sizes_;  // sizes of the records made here
  // Structure records reserved for numbers used before their definition (the compiler writes
  // "p:36=*32" for a parameter before it defines structure 32).
  std::set<std::uint16_t> pending_;
};

// The index of a C primitive type by the name the compiler gives it ("long unsigned int"); 0 when
// the name is not one.
std::uint16_t PrimitiveByName(std::string_view name);

}  // namespace vexal::toolchain
