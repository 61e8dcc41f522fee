// Encodes a COFF symbol table: 18-byte entries (names of more than 8 characters go to the
// string table, which follows and starts with its own 32-bit length), auxiliary entries as
// zeros.
#include "debugger/dbgwriter/byte_sink.h"
#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::dbgwriter {

std::vector<std::uint8_t> EncodeCoffSymbols(const std::vector<CoffSymbol>& symbols) {
  ByteSink table;
  ByteSink strings;
  strings.U32(0);
  for (const CoffSymbol& sym : symbols) {
    if (sym.name.size() <= 8) {
      char shortName[8] = {};
      sym.name.copy(shortName, 8);
      table.Bytes(shortName, 8);
    } else {
      table.U32(0);
      table.U32(static_cast<std::uint32_t>(strings.Size()));
      strings.Bytes(sym.name.data(), sym.name.size());
      strings.U8(0);
    }
    table.U32(sym.value);
    table.U16(static_cast<std::uint16_t>(sym.section));
    table.U16(sym.type);
    table.U8(sym.storageClass);
    table.U8(sym.auxCount);
    table.Zeros(18u * sym.auxCount);
  }
  strings.Patch32(0, static_cast<std::uint32_t>(strings.Size()));
  table.Bytes(strings.Data());
  return table.Take();
}

}  // namespace vexal::dbgwriter
