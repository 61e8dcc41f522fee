// A bounds-checked reader of ELF32 relocatable objects.
#include "toolchain/core/elf_object.h"

#include <cctype>

#include "toolchain/core/bytes.h"

namespace vexal::toolchain {

// Recognises file kinds from their first bytes and reads the sections and symbols of an object.
// ReadElfObject checks the header, loads the section table, then names the sections and reads the
// symbols, each step relying on the one before. A failed check sets error and returns at once,
// perhaps with some sections already stored, so error must be looked at before the object is used.
bool LooksLikeArchive(std::string_view bytes) { return bytes.substr(0, 8) == "!<arch>\n"; }

bool LooksLikeDefinitions(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  std::string word;
  // Both keywords have seven letters, so reading up to eight is enough to tell a longer word such
  // as LIBRARYX from them.
  while (i < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes[i])) && word.size() < 8)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(bytes[i++])));
  return word == "LIBRARY" || word == "EXPORTS";
}

std::vector<std::string> ElfObject::DefinedGlobals() const {
  std::vector<std::string> out;
  for (const ElfSymbol& s : symbols)
    if ((s.binding == 1 || s.binding == 2) && s.section != 0 && !s.name.empty()) out.push_back(s.name);
  return out;
}

ElfRead ReadElfObject(std::string_view b) {
  ElfRead r;
  ByteReader in(b);
  if (b.size() < 52 || b.substr(0, 4) != "\x7f" "ELF") {
    r.error = "not an object file";
    return r;
  }
  if (b[4] != 1 || b[5] != 1 || in.U16(16) != 1 || in.U16(18) != 3) {
    r.error = "not a 32-bit i386 relocatable object file";
    return r;
  }
  std::uint32_t shoff = in.U32(32);
  std::uint16_t shentsize = in.U16(46), shnum = in.U16(48), shstrndx = in.U16(50);
  // The test on shstrndx also refuses an object with no sections, so the name table lookup below
  // has a valid index.
  if (shentsize != 40 || !in.Has(shoff, std::uint64_t(shnum) * 40) || shstrndx >= shnum) {
    r.error = "damaged object file (section table)";
    return r;
  }
  for (std::uint16_t i = 0; i < shnum; ++i) {
    std::uint32_t h = shoff + i * 40u;
    ElfSection s;
    s.type = in.U32(h + 4);
    s.offset = in.U32(h + 16);
    s.size = in.U32(h + 20);
    s.link = in.U32(h + 24);
    s.info = in.U32(h + 28);
    s.entrySize = in.U32(h + 36);
    // A section without bits takes no room in the file, so its size may reach past the end.
    if (s.type != 8 /* no bits */ && !in.Has(s.offset, s.size)) {
      r.error = "damaged object file (section beyond the end)";
      return r;
    }
    r.object.sections.push_back(s);
  }
  const ElfSection& names = r.object.sections[shstrndx];
  // Names need a second pass because the table holding them is itself a section and may come after
  // those it names.
  for (std::uint16_t i = 0; i < shnum; ++i) {
    std::uint32_t h = shoff + i * 40u;
    r.object.sections[i].name = in.CString(names.offset, names.size, in.U32(h));
  }
  for (const ElfSection& s : r.object.sections) {
    if (s.type != 2) continue;  // the symbol table
    if (s.link >= r.object.sections.size() || s.entrySize != 16) {
      r.error = "damaged object file (symbol table)";
      return r;
    }
    const ElfSection& str = r.object.sections[s.link];
    // A remainder shorter than one 16-byte entry is ignored.
    for (std::uint32_t off = 0; off + 16 <= s.size; off += 16) {
      std::uint32_t p = s.offset + off;
      ElfSymbol sym;
      sym.name = in.CString(str.offset, str.size, in.U32(p));
      sym.value = in.U32(p + 4);
      sym.size = in.U32(p + 8);
      std::uint8_t info = in.U8(p + 12);
      // The high four bits hold the binding and the low four the type: 0x12 is a global (1)
      // function (2).
      sym.binding = info >> 4;
      sym.type = info & 15;
      sym.section = in.U16(p + 14);
      r.object.symbols.push_back(std::move(sym));
    }
  }
  return r;
}

}  // namespace vexal::toolchain
