// The map file of a link.
#include "toolchain/core/link_symbols.h"

#include <algorithm>
#include <cstdio>

namespace vexal::toolchain {

// Builds the map text in memory from its own copy of the symbols, sorted so that those with equal
// addresses keep the order they came in.
std::string FormatMap(const std::string& program, std::vector<LinkedSymbol> symbols) {
  std::stable_sort(symbols.begin(), symbols.end(),
                   [](const LinkedSymbol& a, const LinkedSymbol& b) { return a.address < b.address; });
  std::string out = " " + program + "\r\n\r\n  Address   Kind      Name\r\n\r\n";
  for (const LinkedSymbol& s : symbols) {
    if (s.type != 1 && s.type != 2) continue;
    char line[64];
    // Only the address and kind pass through the fixed buffer, 22 characters for an address such
    // as 00401000; the name is appended separately, so its length is not limited.
    std::snprintf(line, sizeof line, "  %08X  %-8s  ", static_cast<unsigned>(s.address),
                  s.type == 2 ? (s.binding == 0 ? "static" : "function") : (s.binding == 0 ? "static" : "data"));
    out += line;
    out += s.name;
    out += "\r\n";
  }
  return out;
}

}  // namespace vexal::toolchain
