// The section table of a PE32 image, for finding sections by name and mapping addresses.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::toolchain {

struct PeSection {
  std::string name;
  std::uint32_t virtualAddress = 0, virtualSize = 0, rawOffset = 0, rawSize = 0;
};

struct PeSections {
  std::uint32_t imageBase = 0;
  std::vector<PeSection> sections;
  std::string error;  // empty when the image was read
  const PeSection* Find(std::string_view name) const;
  // The 1-based number of the section holding rva, 0 when none does.
  int SectionOf(std::uint32_t rva) const;
  // The bytes of a section as stored in the file (empty when out of range).
  std::string_view Bytes(std::string_view image, const PeSection& s) const;
};

PeSections ReadPeSections(std::string_view image);

}  // namespace vexal::toolchain
