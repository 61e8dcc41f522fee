// Loads a PE image's sections into a sparse memory, as the system would, and fills the import
// slots with made-up function addresses.
#include "sample_image.h"

#include "debugger/dbginfo/byte_view.h"
#include "debugger/dbginfo/pe_image.h"

namespace vexal::testing {

LoadedImage::LoadedImage(std::span<const std::uint8_t> file, std::uint32_t base,
                         std::uint32_t firstTarget) {
  dbginfo::ByteView v(file);
  std::string error;
  auto h = dbginfo::ReadPeHeaders(v, error);
  if (!h) return;
  for (const dbginfo::Section& s : h->sections)
    for (std::uint32_t i = 0; i < s.rawSize && s.rawPointer + i < file.size(); ++i)
      bytes_[base + s.virtualAddress + i] = file[s.rawPointer + i];
  // Slots: walk the stubs' operands is what the reader does; here every descriptor's table.
  std::uint32_t k = 0;
  for (std::uint32_t d = h->importRva; h->importRva; d += 20) {
    auto off = dbginfo::RvaToOffset(h->sections, d, file.size());
    if (!off || v.U32Or0(*off + 12) == 0) break;
    std::uint32_t iat = v.U32Or0(*off + 16);
    for (std::uint32_t e = iat;; e += 4) {
      auto eo = dbginfo::RvaToOffset(h->sections, e, file.size());
      if (!eo || v.U32Or0(*eo) == 0) break;
      std::uint32_t target = firstTarget + 0x10 * k++;
      for (int b = 0; b < 4; ++b) bytes_[base + e + b] = static_cast<std::uint8_t>(target >> (8 * b));
    }
  }
}

bool LoadedImage::Read(std::uint32_t address, std::span<std::uint8_t> out) const {
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto it = bytes_.find(address + static_cast<std::uint32_t>(i));
    if (it == bytes_.end()) return false;
    out[i] = it->second;
  }
  return true;
}

}  // namespace vexal::testing
