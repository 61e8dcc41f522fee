// The symbols of a linked program as the linker reports them (final virtual addresses), and the
// map file made from them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexal::toolchain {

struct LinkedSymbol {
  std::string name;
  std::uint32_t address = 0;  // virtual address, image base included
  int section = 0;            // the linker's own section number (not the image's)
  int type = 0;               // 1 data, 2 function
  int binding = 0;            // 0 local, 1 global, 2 weak
};

// "Address   Name" lines, sorted by address, functions and data only.
std::string FormatMap(const std::string& program, std::vector<LinkedSymbol> symbols);

}  // namespace vexal::toolchain
