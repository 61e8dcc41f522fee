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
  // Text that every match contains (the longest run of plain characters the whole expression
  // must pass through); empty when there is none. With `ignoreCase` it is compared so.
  std::string literal;
  // The plain characters every match begins with (empty when none, or when case is ignored).
  std::string prefix;
  bool ignoreCase = false;
};

// Compiles `pattern` into `program`; on failure returns false with the user's message in `error`.
// With `ignoreCase` letters match in either case, inside sets and ranges too (the pattern
// itself is left as written, so a range such as [0-z] keeps its meaning).
bool CompilePattern(std::string_view pattern, Program& program, std::string& error, bool ignoreCase = false);

}  // namespace vexal::regex
