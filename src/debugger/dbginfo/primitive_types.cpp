// The CodeView primitive types the debugger knows: their sizes, the pointee of the primitive
// pointer types, and their printable names.
#include <array>
#include <initializer_list>
#include <vector>

#include "debugger/dbginfo/dbg_types.h"

namespace vexal::dbginfo {

namespace {

// The braced lists in PrimitiveSize bind to this overload, so those checks build no vector.
bool In(std::uint32_t v, std::initializer_list<std::uint32_t> set) {
  for (std::uint32_t s : set)
    if (s == v) return true;
  return false;
}

// Serves the rows of PrimitiveName's table, whose index lists are stored as vectors.
bool In(std::uint32_t v, const std::vector<std::uint32_t>& set) {
  for (std::uint32_t s : set)
    if (s == v) return true;
  return false;
}

// One printable name and the type indices that share it. The name is a view, so it must refer to
// text that outlives the table, as the string literals do.
struct NamedPrimitives {
  std::vector<std::uint32_t> indices;
  std::string_view name;
};

}  // namespace

// Size in bytes, or 0 when the index is not one with a known size; void (0x03) gives 0, so a
// caller must not take 0 for a real width.
std::uint32_t PrimitiveSize(std::uint32_t t) {
  if (In(t, {0x10, 0x20, 0x70})) return 1;
  if (In(t, {0x11, 0x21, 0x71, 0x72, 0x73})) return 2;
  // Four-byte scalars and pointers share this list. Pointers of the 0x1xx group count only when
  // listed: 0x112 gives 4, but 0x103 falls through to 0.
  if (In(t, {0x08, 0x12, 0x22, 0x40, 0x74, 0x75, 0x111, 0x112, 0x121, 0x122, 0x140, 0x441,
             0x470, 0x472, 0x473, 0x474, 0x475}))
    return 4;
  if (In(t, {0x41, 0x76, 0x77})) return 8;
  // Any other 32-bit near pointer to a primitive is four bytes as well.
  if (t < 0x1000 && (t & 0xF00) == 0x400) return 4;
  // The mask rule above accepts 0x403, since 0x403 & 0xF00 is 0x400, and rejects 0x1403, which is
  // not below 0x1000.
  return 0;
}

// Maps a pointer index to the index of what it points at. Mostly this drops the 0x400 part, but
// 0x470 gives 0x10 and not 0x70; both are one byte wide and named "char".
std::uint16_t PrimitivePointee(std::uint32_t t) {
  switch (t) {
    case 0x440: return 0x40;
    case 0x441: return 0x41;
    case 0x470: return 0x10;
    case 0x472: return 0x72;
    case 0x473: return 0x73;
    case 0x474: return 0x74;
    case 0x475: return 0x75;
    case 0x476: return 0x76;
    case 0x477: return 0x77;
    // Index 0 is the unknown type, so it doubles as "no pointee known", for 0x403 (void *) for
    // example.
    default: return 0;
  }
}

// The table is built once, on the first call, and the returned view stays valid because it refers
// to a literal.
std::string_view PrimitiveName(std::uint32_t t) {
  static const NamedPrimitives kTable[] = {
      {{0x0000}, "unknown type"},
      {{0x0001}, "Absolute"},
      {{0x0002}, "Pointer"},
      {{0x0003}, "Void"},
      {{0x0103, 0x0203, 0x0303, 0x0403, 0x0503}, "void *"},
      {{0x0060}, "Bit"},
      {{0x0061}, "Pascal CHAR"},
      {{0x0010, 0x0070}, "char"},
      {{0x0020}, "unsigned char"},
      {{0x0110, 0x0210, 0x0310, 0x0410, 0x0170, 0x0270, 0x0370, 0x0470, 0x0570}, "char *"},
      {{0x0510}, "signed char *"},
      {{0x0120, 0x0220, 0x0320, 0x0420, 0x0520}, "unsigned char *"},
      {{0x0071}, "wchar"},
      {{0x0171, 0x0271, 0x0371, 0x0471, 0x0571}, "wchar *"},
      {{0x0011, 0x0072}, "short"},
      {{0x0021, 0x0073}, "unsigned short"},
      {{0x0111, 0x0211, 0x0311, 0x0411, 0x0511, 0x0172, 0x0173, 0x0272, 0x0273, 0x0372, 0x0373,
        0x0472, 0x0473, 0x0572, 0x0573},
       "short *"},
      {{0x0121, 0x0221, 0x0321, 0x0421, 0x0521}, "unsigned short *"},
      {{0x0074}, "int"},
      {{0x0075}, "unsigned int"},
      {{0x0174, 0x0274, 0x0374, 0x0474, 0x0574}, "int *"},
      {{0x0175, 0x0275, 0x0375, 0x0475, 0x0575}, "unsigned int *"},
      {{0x0012}, "long"},
      {{0x0022}, "unsigned long"},
      {{0x0112, 0x0212, 0x0312, 0x0412, 0x0512}, "long *"},
      {{0x0122, 0x0222, 0x0322, 0x0422, 0x0522}, "unsigned long *"},
      {{0x0076}, "long long"},
      {{0x0077}, "unsigned long long"},
      {{0x0476}, "pointer to long long"},
      {{0x0477}, "pointer to unsigned long long"},
      {{0x0040}, "float"},
      {{0x0140, 0x0240, 0x0340, 0x0440, 0x0540}, "float *"},
      {{0x0041}, "double"},
      {{0x0141, 0x0241, 0x0341, 0x0441, 0x0541}, "double *"},
  };
  // The first row holding the index wins, so an index added to a second row would have no effect
  // there.
  for (const NamedPrimitives& p : kTable)
    if (In(t, p.indices)) return p.name;
  // Same text as index 0x0000, so the name alone can't tell an unlisted index from the unknown
  // type.
  return "unknown type";
}

}  // namespace vexal::dbginfo
