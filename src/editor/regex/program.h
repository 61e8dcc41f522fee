// The compiled form of a regular expression: a small instruction list run by the matcher.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::regex {

enum class Op : std::uint8_t {
  Char,   // the byte `c`
  Any,    // any byte
  Set,    // a byte in sets[arg]
  Bol,    // start of the text
  Eol,    // end of the text
  Split,  // go on at x and, with lower priority, at y
  Jmp,    // go on at x
  Save,   // record the position in slot arg
  Match,
};

struct Inst {
  Op op;
  unsigned char c = 0;
  int x = 0;
  int y = 0;
  int arg = 0;
};

struct Program {
  std::vector<Inst> code;
  std::vector<std::bitset<256>> sets;
  int groups = 1;  // group 0 included
};

// Compiles `pattern` into `program`; on failure returns false with the user's message in `error`.
bool CompilePattern(std::string_view pattern, Program& program, std::string& error);

}  // namespace vexal::regex
