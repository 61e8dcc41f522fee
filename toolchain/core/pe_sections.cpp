// Reading a PE32 image's headers and section table, with bounds checks.
#include "toolchain/core/pe_sections.h"

#include <algorithm>

#include "toolchain/core/bytes.h"

namespace vexal::toolchain {

// Checks the headers of an image held in memory and copies its section table into a list that is
// then searched by name or address. A failed check sets the error and leaves the list empty.
// Section contents are not copied: the views handed out point into the caller's image, which must
// outlive them.
const PeSection* PeSections::Find(std::string_view name) const {
  for (const PeSection& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

// The larger of the two sizes counts, so an address in a zero-filled tail that has no bytes in the
// file still finds its section.
int PeSections::SectionOf(std::uint32_t rva) const {
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PeSection& s = sections[i];
    if (rva >= s.virtualAddress && rva < s.virtualAddress + std::max(s.virtualSize, s.rawSize))
      return static_cast<int>(i + 1);
  }
  return 0;
}

std::string_view PeSections::Bytes(std::string_view image, const PeSection& s) const {
  if (s.rawOffset > image.size()) return {};
  // Raw data is usually padded, so the virtual size trims it: 0x123 virtual and 0x200 raw give
  // 0x123 bytes.
  std::uint32_t size = s.virtualSize ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
  return image.substr(s.rawOffset, size);
}

PeSections ReadPeSections(std::string_view image) {
  PeSections r;
  ByteReader in(image);
  if (image.size() < 0x40 || image.substr(0, 2) != "MZ") {
    r.error = "not a program file";
    return r;
  }
  std::uint32_t pe = in.U32(0x3C);
  if (!in.Has(pe, 24) || image.substr(pe, 4) != std::string_view("PE\0\0", 4) || in.U16(pe + 24) != 0x10B) {
    r.error = "not a 32-bit program file";
    return r;
  }
  std::uint16_t count = in.U16(pe + 6), optional = in.U16(pe + 20);
  r.imageBase = in.U32(pe + 24 + 28);
  // The table follows the 4-byte signature, the 20-byte file header and the optional header: 0x80
  // + 24 + 0xE0 is 0x178. The sum is 64 bits wide so that it cannot wrap before the bounds check.
  std::uint64_t table = pe + 24ull + optional;
  if (!in.Has(table, 40ull * count)) {
    r.error = "damaged program file (section table)";
    return r;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    std::uint64_t h = table + 40ull * i;
    PeSection s;
    s.name = in.CString(h, 8, 0);
    s.virtualSize = in.U32(h + 8);
    s.virtualAddress = in.U32(h + 12);
    s.rawSize = in.U32(h + 16);
    s.rawOffset = in.U32(h + 20);
    r.sections.push_back(std::move(s));
  }
  return r;
}

}  // namespace vexal::toolchain
