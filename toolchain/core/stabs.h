// The embedded compiler's debug records ("stabs": 12-byte entries in .stab naming strings in
// .stabstr) as the linker leaves them in a program, and the parts of their type strings the
// debugger needs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::toolchain {

enum StabType : std::uint8_t {
  kStabGlobal = 0x20,      // N_GSYM   "name:G<type>", address from the symbol table
  kStabFunction = 0x24,    // N_FUN    "name:F<type>" (global) or "name:f<type>" (static)
  kStabStatic = 0x26,      // N_STSYM  "name:S<type>" (file) or "name:V<type>" (function)
  kStabLocalCommon = 0x28, // N_LCSYM  as N_STSYM, in zeroed data
  kStabRegister = 0x40,    // N_RSYM   register variable
  kStabLine = 0x44,        // N_SLINE  desc line, value offset from the function
  kStabSource = 0x64,      // N_SO     source file (or its folder, ending in "/"); "" ends a unit
  kStabLocal = 0x80,       // N_LSYM   local variable, or a type definition outside functions
  kStabInclude = 0x84,     // N_SOL
  kStabParameter = 0xA0,   // N_PSYM
  kStabBlockStart = 0xC0,  // N_LBRAC
  kStabBlockEnd = 0xE0,    // N_RBRAC
};

struct Stab {
  std::uint8_t type = 0;
  std::uint16_t desc = 0;
  std::uint32_t value = 0;
  std::string text;
};

// Reads every entry; string offsets past the end of `strings` give empty texts.
std::vector<Stab> ReadStabs(std::string_view stab, std::string_view strings);

// "name:F1" -> name "name", kind 'F', type "1"; a text without ':' has kind 0.
struct StabName {
  std::string name;
  char kind = 0;
  std::string type;  // the rest after the kind letter
};
StabName SplitStabName(std::string_view text);

}  // namespace vexal::toolchain
