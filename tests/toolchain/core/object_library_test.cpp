// Object files are checked and their global symbols indexed in the libraries the librarian writes.
#include <gtest/gtest.h>

#include "toolchain/core/archive_writer.h"
#include "toolchain/core/bytes.h"
#include "toolchain/core/elf_object.h"

using namespace vexal::toolchain;

namespace {

// Builds small ELF objects in memory, so the reader and the archive writer are tested without
// files on disk. MakeObject turns a list of these symbols into a complete object; the tests then
// read it back, damage copies of it, or pack several into a library. The archive test walks the
// resulting bytes by offset, from the symbol index to each member header and its contents.
struct Sym {
  std::string name;
  int binding, type, section;
};

// A minimal i386 relocatable object: null, .text, .symtab, .strtab, .shstrtab.
std::string MakeObject(const std::vector<Sym>& syms) {
  // Both string tables begin with a NUL so that offset 0 names nothing. The helper returns the
  // offset where a name starts, which is the table's size before appending.
  std::string strtab(1, '\0'), shstr(1, '\0');
  auto add = [](std::string& t, const std::string& s) {
    std::uint32_t at = static_cast<std::uint32_t>(t.size());
    t += s, t += '\0';
    return at;
  };
  std::uint32_t nText = add(shstr, ".text"), nSym = add(shstr, ".symtab"), nStr = add(shstr, ".strtab"),
                nShs = add(shstr, ".shstrtab");
  ByteWriter symtab;
  // Symbol 0 is the required null symbol, 16 zero bytes like one entry.
  symtab.Zeros(16);
  for (const Sym& s : syms) {
    symtab.U32(add(strtab, s.name)), symtab.U32(0), symtab.U32(0);
    // Binding takes the high four bits and type the low four, so a global function (1, 2) gives
    // 0x12.
    symtab.U8((s.binding << 4) | s.type), symtab.U8(0), symtab.U16(s.section);
  }
  std::string text = "\xC3";
  ByteWriter w;
  w.Bytes("\x7f" "ELF");
  w.U8(1), w.U8(1), w.U8(1), w.Zeros(9);
  w.U16(1), w.U16(3), w.U32(1), w.U32(0), w.U32(0);
  // The section table's offset is not known yet; its place is kept here and filled by Put32 once
  // the contents are laid out.
  std::size_t shoffAt = w.size();
  // 52 is the size of this header, 40 that of a section header, 5 the section count and 4 the
  // index of .shstrtab.
  w.U32(0), w.U32(0), w.U16(52), w.U16(0), w.U16(0), w.U16(40), w.U16(5), w.U16(4);
  std::uint32_t textOff = w.size();
  w.Bytes(text);
  std::uint32_t symOff = w.size();
  w.Bytes(symtab.str());
  std::uint32_t strOff = w.size();
  w.Bytes(strtab);
  std::uint32_t shsOff = w.size();
  w.Bytes(shstr);
  w.AlignTo(4);
  w.Put32(shoffAt, static_cast<std::uint32_t>(w.size()));
  auto header = [&](std::uint32_t name, std::uint32_t type, std::uint32_t off, std::uint32_t size,
                    std::uint32_t link, std::uint32_t ent) {
    w.U32(name), w.U32(type), w.U32(0), w.U32(0), w.U32(off), w.U32(size), w.U32(link), w.U32(0), w.U32(1),
        w.U32(ent);
  };
  w.Zeros(40);
  header(nText, 1, textOff, 1, 0, 0);
  // Link 3 is the index of .strtab, so the headers must keep this order.
  header(nSym, 2, symOff, static_cast<std::uint32_t>(symtab.size()), 3, 16);
  header(nStr, 3, strOff, static_cast<std::uint32_t>(strtab.size()), 0, 0);
  header(nShs, 3, shsOff, static_cast<std::uint32_t>(shstr.size()), 0, 0);
  return w.str();
}

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended into the higher
  // bits.
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

}  // namespace

TEST(ElfObjects, DefinedGlobalsAreListed) {
  // Binding 0 leaves out the file name and _local, section 0 leaves out the undefined _printf, and
  // weak symbols count as defined globals.
  std::string obj = MakeObject({{"util.c", 0, 4, 0xFFF1}, {"_helper", 1, 2, 1}, {"_counter", 1, 1, 1},
                                {"_local", 0, 2, 1}, {"_printf", 1, 0, 0}, {"_weak", 2, 2, 1}});
  ElfRead r = ReadElfObject(obj);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.object.DefinedGlobals(), (std::vector<std::string>{"_helper", "_counter", "_weak"}));
  EXPECT_EQ(r.object.sections[1].name, ".text");
}

TEST(ElfObjects, BadFilesAreRefused) {
  std::string good = MakeObject({{"_f", 1, 2, 1}});
  std::string wrongMachine = good;
  // Byte 18 is the low byte of the machine field, which MakeObject sets to 3 for i386.
  wrongMachine[18] = 62;
  // The section table comes last, so dropping 30 bytes truncates its final header.
  std::string cut = good.substr(0, good.size() - 30);
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"", "not an object file"},
      {"!<arch>\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "not an object file"},
      {wrongMachine, "not a 32-bit i386 relocatable object file"},
      {cut, "damaged object file (section table)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadElfObject(c.bytes).error, c.error);
  EXPECT_TRUE(LooksLikeArchive("!<arch>\n"));
  EXPECT_FALSE(LooksLikeArchive("MZ"));
}

TEST(Archives, IndexPointsAtTheMemberDefiningEachSymbol) {
  std::string a = MakeObject({{"_a1", 1, 2, 1}, {"_a2", 1, 2, 1}});
  std::string b = MakeObject({{"_b", 1, 2, 1}}) + "x";  // odd size: padded
  std::string lib = WriteArchive({{"dir\\a.obj", a, {"_a1", "_a2"}}, {"a_very_long_member_name.obj", b, {"_b"}}});
  ASSERT_EQ(lib.substr(0, 8), "!<arch>\n");
  EXPECT_EQ(lib.substr(8, 16), "/               ");
  // The first header follows the 8-byte magic; its decimal size field is 10 wide at offset 48 of
  // 60.
  std::size_t indexSize = std::stoul(lib.substr(8 + 48, 10));
  std::size_t body = 8 + 60;
  ASSERT_EQ(BigEndian(lib, body), 3u);
  // A count and three offsets of four bytes each precede the names, which therefore start at body
  // + 16.
  std::uint32_t offA = BigEndian(lib, body + 4), offA2 = BigEndian(lib, body + 8), offB = BigEndian(lib, body + 12);
  EXPECT_EQ(offA, offA2);
  EXPECT_EQ(std::string(lib.data() + body + 16), "_a1");
  EXPECT_EQ(offA, body + indexSize + (indexSize & 1));
  EXPECT_EQ(lib.substr(offA, 16), "a.obj/          ");
  EXPECT_EQ(lib.substr(offA + 60, a.size()), a);
  EXPECT_EQ(offB, offA + 60 + a.size() + (a.size() & 1));
  // Longer names are cut to 15 characters to leave room for the closing slash.
  EXPECT_EQ(lib.substr(offB, 16), "a_very_long_mem/");
  EXPECT_EQ(lib.substr(offB + 60, b.size()), b);
  EXPECT_EQ(lib.size() % 2, 0u);
}
