// Parsing of stabs type expressions into the debugger's type table.
#include "toolchain/core/stabs_types.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace vexal::toolchain {

namespace dw = dbgwriter;

// The lookup is exact and case-sensitive. Several names share an index: "long double" and
// "_Float64" give the double, "bool" and "_Bool" the unsigned char.
std::uint16_t PrimitiveByName(std::string_view name) {
  static const std::map<std::string_view, std::uint16_t> kNames = {
      {"int", dw::kInt}, {"char", dw::kChar}, {"long int", dw::kLong}, {"unsigned int", dw::kUnsignedInt},
      {"long unsigned int", dw::kUnsignedLong}, {"long long int", dw::kLongLong},
      {"long long unsigned int", dw::kUnsignedLongLong}, {"short int", dw::kShort},
      {"short unsigned int", dw::kUnsignedShort}, {"signed char", dw::kSignedChar},
      {"unsigned char", dw::kUnsignedChar}, {"float", dw::kFloat}, {"double", dw::kDouble},
      {"long double", dw::kDouble}, {"_Float32", dw::kFloat}, {"_Float64", dw::kDouble}, {"void", dw::kVoid},
      {"bool", dw::kUnsignedChar}, {"_Bool", dw::kUnsignedChar}};
  auto it = kNames.find(name);
  return it == kNames.end() ? 0 : it->second;
}

namespace {

// Takes a leading integer off the front of `s` and leaves `s` at the first character after it:
// "-128;127;" returns -128 and leaves ";127;". Without digits the result is 0, so callers cannot
// tell a missing number from a zero.
long long Number(std::string_view& s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  std::string text(s.substr(0, i));
  s.remove_prefix(i);
  if (text.empty() || text == "-") return 0;
  // Octal bounds ("037777777777") are written with a leading zero.
  return std::strtoll(text.c_str(), nullptr, text.size() > 1 && text[0] == '0' ? 8 : 10);
}

// Takes `c` only when it comes next. Most callers ignore the result, so a missing separator is
// tolerated; Parse uses it to tell a definition ("28=...") from a plain reference ("28").
bool Eat(std::string_view& s, char c) {
  if (s.empty() || s[0] != c) return false;
  s.remove_prefix(1);
  return true;
}

// The name of a member or enumerator, up to its ":", which is taken too; false when none follows.
bool TakeName(std::string_view& s, std::string& name) {
  std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  name = std::string(s.substr(0, colon));
  s.remove_prefix(colon + 1);
  return true;
}

// A range without a known name: its bounds tell the type.
std::uint16_t PrimitiveByRange(long long lo, long long hi, bool floating) {
  // For a floating type the lower bound holds the size in bytes and the upper is 0: "r1;4;0;" is a
  // float, and any other size is taken as a double.
  if (floating) return lo == 4 ? dw::kFloat : dw::kDouble;
  if (lo == 0 && hi == 127) return dw::kChar;
  if (lo == -128 && hi == 127) return dw::kSignedChar;
  if (lo == 0 && hi == 255) return dw::kUnsignedChar;
  if (lo == -32768 && hi == 32767) return dw::kShort;
  if (lo == 0 && hi == 65535) return dw::kUnsignedShort;
  // The upper bound may arrive in octal: "037777777777" is read by Number as 4294967295 and
  // matches here.
  if (lo == 0 && hi == 4294967295ll) return dw::kUnsignedInt;
  return dw::kInt;
}

}  // namespace

std::uint32_t StabsTypes::SizeOf(std::uint16_t index) const {
  switch (index) {
    case dw::kChar: case dw::kSignedChar: case dw::kUnsignedChar: return 1;
    case dw::kShort: case dw::kUnsignedShort: return 2;
    case dw::kLongLong: case dw::kUnsignedLongLong: case dw::kDouble: return 8;
    case dw::kVoid: return 0;
    default: break;
  }
  // Below 0x1000 lie the built-in indices, including the pointers to primitives that Pointer
  // composes without a record. Those not listed above take 4 bytes; larger indices are records,
  // whose sizes were stored when they were made.
  if (index < 0x1000) return 4;
  auto it = sizes_.find(index);
  return it == sizes_.end() ? 0 : it->second;
}

// Whatever is still in pending_ was reserved by Parse and never claimed by a structure or union
// definition. numbers_ keeps its entries, so the type numbers of another unit need a new object.
void StabsTypes::Finish() {
  for (std::uint16_t index : pending_) table_.DefineStructure(index, {}, 0, {});
  pending_.clear();
}

std::uint16_t StabsTypes::Read(std::string_view text, std::string_view name) {
  return Parse(text, name, 0);
}

std::uint16_t StabsTypes::Pointer(std::uint16_t pointee) {
  // A pointer to a primitive needs no record, as the pointer mode is part of the index: 0x74
  // becomes 0x0474. That result is above 0xFF, so a pointer to it does get a record.
  if (pointee < 0x100) return static_cast<std::uint16_t>(0x0400 | pointee);
  std::uint16_t p = table_.AddPointer(pointee);
  sizes_[p] = 4;
  return p;
}

std::uint16_t StabsTypes::Parse(std::string_view& s, std::string_view name, int depth) {
  // The depth limit bounds the recursion on deeply nested text; 0 stands for no type.
  if (depth > 64 || s.empty()) return 0;
  if (s[0] == '(') return 0;  // paired type numbers are not written by this compiler
  if (!std::isdigit(static_cast<unsigned char>(s[0]))) {
    // A definition without a number of its own (as in some member types).
    return ParseDefinition(s, -1, name, depth);
  }
  int number = static_cast<int>(Number(s));
  if (!Eat(s, '=')) {
    auto it = numbers_.find(number);
    if (it != numbers_.end()) return it->second;
    // The kind of a type not yet defined is unknown, so a structure is assumed. For "36=*32" with
    // 32 unseen, 32 gets a reserved record and 36 becomes a pointer to it. If 32 later proves to
    // be something else, numbers_ takes the new index and Finish completes the reserved one.
    std::uint16_t reserved = table_.DeclareStructure();
    pending_.insert(reserved);
    numbers_[number] = reserved;
    return reserved;
  }
  std::uint16_t index = ParseDefinition(s, number, name, depth);
  numbers_[number] = index;
  return index;
}

std::uint16_t StabsTypes::ParseDefinition(std::string_view& s, int number, std::string_view name, int depth) {
  if (s.empty()) return 0;
  char c = s[0];
  if (std::isdigit(static_cast<unsigned char>(c))) {
    // An alias: "27=27" is void, "29=*30" another name of a pointer.
    std::string_view save = s;
    int other = static_cast<int>(Number(save));
    // Only a number equal to its own definition ends here; `save` is a copy, so otherwise Parse
    // reads the number again from `s`, along with any "=" definition after it.
    if (other == number && (save.empty() || save[0] != '=')) {
      s = save;
      std::uint16_t p = PrimitiveByName(name);
      return p ? p : dw::kVoid;
    }
    return Parse(s, name, depth + 1);
  }
  s.remove_prefix(1);
  switch (c) {
    case 'r': {  // range: r<type>;lo;hi;
      Number(s);
      Eat(s, ';');
      long long lo = Number(s);
      Eat(s, ';');
      long long hi = Number(s);
      Eat(s, ';');
      // The name goes before the bounds because int and long int are both 4 bytes and their ranges
      // cannot tell them apart. The bounds are read first in either case, so that `s` ends up
      // behind the range.
      std::uint16_t byName = PrimitiveByName(name);
      if (byName) return byName;
      return PrimitiveByRange(lo, hi, hi == 0 && lo > 0);
    }
    case '*':
      return Pointer(Parse(s, {}, depth + 1));
    case 'f':
      // The return type is parsed for its effects: it moves `s` on and registers any type defined
      // inside it.
      Parse(s, {}, depth + 1);
      return dw::kInt;  // a function's own type: only pointers to it are ever kept
    case 'a': {  // ar<index type>;lo;hi;<element>
      Eat(s, 'r');
      Parse(s, {}, depth + 1);
      Eat(s, ';');
      long long lo = Number(s);
      Eat(s, ';');
      long long hi = Number(s);
      Eat(s, ';');
      std::uint16_t element = Parse(s, {}, depth + 1);
      // Both bounds are inclusive: 0 to 9 is 10 elements, 40 bytes for int. An upper bound below
      // the lower, such as 0 to -1, gives an empty array.
      long long count = hi >= lo ? hi - lo + 1 : 0;
      std::uint32_t size = static_cast<std::uint32_t>(count * SizeOf(element));
      std::uint16_t a = table_.AddArray(element, size);
      sizes_[a] = size;
      return a;
    }
    case 's':
    case 'u': {  // s<size><name>:<type>,<bit offset>,<bit size>;...;
      std::uint32_t size = static_cast<std::uint32_t>(Number(s));
      std::uint16_t declared = 0;
      auto reserved = number >= 0 ? numbers_.find(number) : numbers_.end();
      if (reserved != numbers_.end() && pending_.count(reserved->second)) {
        // Used before this definition: the reserved record becomes it (a union as a structure
        // whose members all lie at 0).
        declared = reserved->second;
        pending_.erase(declared);
        sizes_[declared] = size;
      } else if (c == 's') {
        declared = table_.DeclareStructure();
        sizes_[declared] = size;
        // The number must be known before the members are parsed, so that a structure holding a
        // pointer to itself finds this record instead of reserving another.
        if (number >= 0) numbers_[number] = declared;
      }
      std::vector<dw::TypeMember> members;
      while (!s.empty() && s[0] != ';') {
        dw::TypeMember m;
        // A failed TakeName leaves `s` unchanged, so without this break the loop would not end.
        if (!TakeName(s, m.name)) break;
        m.type = Parse(s, {}, depth + 1);
        Eat(s, ',');
        // Offsets come in bits and are kept in bytes: a member at bit 32 lies at 4. The width that
        // follows is read only to step over it.
        m.offset = static_cast<std::uint32_t>(Number(s) / 8);
        Eat(s, ',');
        Number(s);
        Eat(s, ';');
        members.push_back(std::move(m));
      }
      Eat(s, ';');
      if (declared) {
        table_.DefineStructure(declared, name, size, members);
        return declared;
      }
      // A union that no earlier text referred to has `declared` still 0 and is added in one step,
      // once its members are known.
      std::uint16_t u = table_.AddUnion(name, size, members);
      sizes_[u] = size;
      return u;
    }
    case 'e': {  // e<name>:<value>,...;
      std::vector<dw::Enumerator> values;
      while (!s.empty() && s[0] != ';') {
        dw::Enumerator e;
        if (!TakeName(s, e.name)) break;
        e.value = Number(s);
        Eat(s, ',');
        values.push_back(std::move(e));
      }
      Eat(s, ';');
      std::uint16_t e = table_.AddEnum(name, dw::kInt, values);
      sizes_[e] = 4;
      return e;
    }
    case 'x': {  // a reference to a tag defined elsewhere: xs<name>:
      std::size_t colon = s.find(':');
      // Skips the kind letter and the tag name through the colon, so a caller reading a member
      // list goes on at the right place; without a colon the rest of the text is dropped.
      s.remove_prefix(colon == std::string_view::npos ? s.size() : colon + 1);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace vexal::toolchain
