// Resource scripts become the binary resources the linker puts in a program.
#include <gtest/gtest.h>

#include "toolchain/core/bytes.h"
#include "toolchain/core/resource_object.h"
#include "toolchain/core/resource_script.h"

using namespace vexal::toolchain;

namespace {

// Compiles short resource scripts held in strings and checks the binary result field by field at
// byte offsets. A loader callback supplies the bytes of icon, cursor and bitmap files; this
// default one always fails, so scripts without files need no loader. The later tests carry
// resources on through the .res format and into a COFF object with a resource directory. Offsets
// are mostly summed from the sizes of the preceding fields, so a change in one field's size moves
// everything after it.
bool NoFiles(const std::string&, std::string&, std::string& why) {
  why = "file not found";
  return false;
}

ResourceCompile Compile(const std::string& text, const ResourceFileLoader& load = NoFiles) {
  return CompileResourceScript(text, "app.rc", load);
}

// Collects 16-bit units from a byte offset up to the zero unit or the end of the data. A text of n
// characters takes 2 * (n + 1) bytes, which is what the callers add to step past it.
std::u16string Utf16(const std::string& data, std::size_t at) {
  std::u16string s;
  ByteReader in(data);
  for (std::size_t i = at; in.Has(i, 2) && in.U16(i); i += 2) s += static_cast<char16_t>(in.U16(i));
  return s;
}

// A one-image icon or cursor file (type 1 or 2) around a 40-byte bitmap header and some bits.
std::string IconFile(int type) {
  ByteWriter w;
  w.U16(0), w.U16(type), w.U16(1);
  // The entry's two middle fields depend on the type: planes and bit depth for an icon, the hot
  // spot (3, 5) for a cursor. The image starts at 22, after the 6-byte header and this 16-byte
  // entry.
  w.U8(16), w.U8(16), w.U8(0), w.U8(0), w.U16(type == 2 ? 3 : 1), w.U16(type == 2 ? 5 : 32), w.U32(48), w.U32(22);
  // The height is 32 for a 16-pixel image because it counts the colour rows and the mask rows.
  w.U32(40), w.U32(16), w.U32(32), w.U16(1), w.U16(32), w.Zeros(28);
  w.Bytes("12345678");
  return w.str();
}

}  // namespace

TEST(ResourceScripts, StringTablesGatherInBlocksOfSixteen) {
  // String 17 goes to block 17 / 16 + 1 = 2. The comma after an id is optional, and a doubled
  // quote inside a text stands for one.
  ResourceCompile r = Compile(
      "STRINGTABLE\nBEGIN\n  1, \"one\"\n  17 \"seventeen \"\"quoted\"\"\"\n  2, \"two\\tTab\"\nEND\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.resources.size(), 2u);
  const CompiledResource& first = r.resources[0];
  EXPECT_EQ(first.type.ordinal, 6);
  EXPECT_EQ(first.name.ordinal, 1);  // strings 0..15
  ByteReader in(first.data);
  EXPECT_EQ(in.U16(0), 0u);          // string 0 is empty
  EXPECT_EQ(in.U16(2), 3u);          // "one"
  // Offset 10 is 2 for the empty string 0, 2 for the length of string 1 and 6 for its three
  // characters. The escape \t counts as one character.
  EXPECT_EQ(in.U16(10), 7u);         // "two\tTab"
  EXPECT_EQ(r.resources[1].name.ordinal, 2);  // strings 16..31
  ByteReader second(r.resources[1].data);
  // String 16 is empty and takes the first two bytes of this block.
  EXPECT_EQ(second.U16(2), 18u);     // seventeen "quoted"
}

TEST(ResourceScripts, MenusNestPopupsAndFlagTheLastItem) {
  ResourceCompile r = Compile(
      "MainMenu MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n    MENUITEM \"&Open\", 100\n"
      "    MENUITEM SEPARATOR\n    MENUITEM \"E&xit\", 101, GRAYED\n  END\n  MENUITEM \"&Help\", 102\nEND\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.resources.size(), 1u);
  const CompiledResource& m = r.resources[0];
  EXPECT_EQ(m.type.ordinal, 4);
  EXPECT_TRUE(m.name.isName);
  // Resource names are stored in upper case whatever the script writes.
  EXPECT_EQ(m.name.name, "MAINMENU");
  ByteReader in(m.data);
  EXPECT_EQ(in.U32(0), 0u);       // version and header size
  EXPECT_EQ(in.U16(4), 0x10u);    // popup, not last
  EXPECT_EQ(Utf16(m.data, 6), u"&File");
  // A popup has flags but no id, so its text starts at 6; "&File" with its terminator takes 12
  // bytes.
  std::size_t at = 6 + 12;
  EXPECT_EQ(in.U16(at), 0u);      // Open
  EXPECT_EQ(in.U16(at + 2), 100u);
  EXPECT_EQ(Utf16(m.data, at + 4), u"&Open");
  // An item has flags and an id before its text, here 4 bytes plus 12 for "&Open".
  at += 4 + 12;
  EXPECT_EQ(in.U32(at), 0u);      // separator: flags 0, id 0, empty text
  EXPECT_EQ(in.U16(at + 4), 0u);
  at += 6;
  EXPECT_EQ(in.U16(at), 0x81u);   // grayed, last of the popup
  EXPECT_EQ(in.U16(at + 2), 101u);
  at += 4 + 12;
  EXPECT_EQ(in.U16(at), 0x80u);   // Help: last of the bar
  EXPECT_EQ(in.U16(at + 2), 102u);
}

TEST(ResourceScripts, AcceleratorsAndDialogs) {
  ResourceCompile r = Compile(
      "Keys ACCELERATORS\nBEGIN\n  \"^S\", 10\n  0x74, 11, VIRTKEY, SHIFT, CONTROL\nEND\n"
      "500 DIALOGEX 0, 0, 200, (50+50)\nSTYLE 0x80000000 | 0x40\nCAPTION \"Find\"\nFONT 8, \"MS Shell Dlg\", 400, 0, 1\n"
      "BEGIN\n  LTEXT \"Name:\", -1, 7, 9, 40, 8\n  EDITTEXT 501, 50, 7, 140, 12, 0x80 | NOT 0x00010000\n"
      "  DEFPUSHBUTTON \"OK\", 1, 70, 80, 50, 14\nEND\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.resources.size(), 2u);
  ByteReader a(r.resources[0].data);
  ASSERT_EQ(r.resources[0].data.size(), 16u);
  EXPECT_EQ(a.U16(0), 0u);
  // '^' maps the letter to its control code: 'S' is 0x53, less 0x40 gives 0x13.
  EXPECT_EQ(a.U16(2), 19u);        // control-S
  // Entries are 8 bytes long. The flags combine the end mark 0x80 with virtual key 1, shift 4 and
  // control 8.
  EXPECT_EQ(a.U16(8), 0x80u | 0x01 | 0x04 | 0x08);  // last entry
  EXPECT_EQ(a.U16(10), 0x74u);
  EXPECT_EQ(a.U16(12), 11u);

  const std::string& d = r.resources[1].data;
  ByteReader in(d);
  EXPECT_EQ(r.resources[1].type.ordinal, 5);
  EXPECT_EQ(r.resources[1].name.ordinal, 500);
  EXPECT_EQ(in.U16(0), 1u);
  // Version 1 followed by 0xFFFF marks the extended dialog layout, in which the style comes only
  // at offset 12.
  EXPECT_EQ(in.U16(2), 0xFFFFu);
  EXPECT_EQ(in.U32(12), 0x80000000u | 0x40 | 0x00C00000);  // CAPTION adds the caption style
  EXPECT_EQ(in.U16(16), 3u);       // controls
  EXPECT_EQ(in.U16(24), 100u);     // height from an expression
  EXPECT_EQ(in.U16(26), 0u);       // no menu
  EXPECT_EQ(in.U16(28), 0u);       // no class
  EXPECT_EQ(Utf16(d, 30), u"Find");
  // The title starts at 30 and "Find" with its terminator takes 10 bytes.
  std::size_t font = 30 + 10;
  EXPECT_EQ(in.U16(font), 8u);
  EXPECT_EQ(in.U16(font + 2), 400u);
  EXPECT_EQ(Utf16(d, font + 6), u"MS Shell Dlg");
  // Each control starts on a 4-byte boundary. The face name starts 6 bytes into the font block and
  // takes 26 bytes, so the sum is 40 + 6 + 26 = 72, already aligned.
  std::size_t item = (font + 6 + 26 + 3) & ~std::size_t(3);
  EXPECT_EQ(in.U32(item + 8), 0x50000000u | 0x00020000);  // LTEXT: child, visible, group
  EXPECT_EQ(in.U32(item + 20), 0xFFFFFFFFu);              // id -1
  EXPECT_EQ(in.U16(item + 24), 0xFFFFu);
  EXPECT_EQ(in.U16(item + 26), 0x82u);                    // static
  EXPECT_EQ(Utf16(d, item + 28), u"Name:");
  // After the 12 bytes of "Name:" comes a 2-byte count of extra data. That ends at 114, and
  // rounding up gives 116.
  std::size_t edit = (item + 28 + 12 + 2 + 3) & ~std::size_t(3);
  // The written style is combined with the control's defaults, and NOT clears a bit from them.
  EXPECT_EQ(in.U32(edit + 8), 0x50000000u | 0x00800000 | 0x80);  // NOT removed the tab stop
  EXPECT_EQ(in.U16(edit + 26), 0x81u);
}

TEST(ResourceScripts, IconsCursorsAndBitmapsFromTheirFiles) {
  // The first 14 bytes stand for the bitmap file header, which is dropped from the resource.
  std::string bmp = "BM" + std::string(12, '\0') + std::string(40, 'h') + "pixels";
  ResourceFileLoader load = [&](const std::string& name, std::string& bytes, std::string& why) {
    if (name == "app.ico") bytes = IconFile(1);
    else if (name == "hand.cur") bytes = IconFile(2);
    else if (name == "pic.bmp") bytes = bmp;
    else return NoFiles(name, bytes, why);
    return true;
  };
  ResourceCompile r = Compile("AppIcon ICON \"app.ico\"\nHand CURSOR hand.cur\nPicture BITMAP \"pic.bmp\"\n", load);
  ASSERT_EQ(r.error, "");
  // The icon and the cursor each become two resources, an image and a group, and the bitmap
  // becomes one.
  ASSERT_EQ(r.resources.size(), 5u);
  EXPECT_EQ(r.resources[0].type.ordinal, 3);   // the image
  EXPECT_EQ(r.resources[0].name.ordinal, 1);
  EXPECT_EQ(r.resources[0].data.size(), 48u);
  EXPECT_EQ(r.resources[1].type.ordinal, 14);  // the group naming it
  ByteReader g(r.resources[1].data);
  EXPECT_EQ(g.U16(4), 1u);
  EXPECT_EQ(g.U8(6), 16u);
  EXPECT_EQ(g.U16(10), 1u);
  EXPECT_EQ(g.U16(12), 32u);
  EXPECT_EQ(g.U32(14), 48u);
  // This id must equal the image's own ordinal, since it is the group's only link to the image.
  EXPECT_EQ(g.U16(18), 1u);
  EXPECT_EQ(r.resources[2].type.ordinal, 1);   // cursor image: hot spot first
  ByteReader c(r.resources[2].data);
  EXPECT_EQ(c.U16(0), 3u);
  EXPECT_EQ(c.U16(2), 5u);
  EXPECT_EQ(r.resources[3].type.ordinal, 12);
  ByteReader cg(r.resources[3].data);
  EXPECT_EQ(cg.U16(8), 32u);                   // height counts the mask
  // The cursor image is its 48 bytes plus 4 for the hot spot.
  EXPECT_EQ(cg.U32(14), 52u);
  EXPECT_EQ(r.resources[4].type.ordinal, 2);
  EXPECT_EQ(r.resources[4].data, bmp.substr(14));
}

TEST(ResourceScripts, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
    int line;
  } cases[] = {
      {"M MENU\nBEGIN\n  MENUITEM \"x\" 1\n  ITEM \"y\", 2\nEND\n", "MENUITEM or POPUP expected near 'ITEM'", 4},
      {"STRINGTABLE\nBEGIN\n  1 \"a\n", "unterminated string", 3},
      {"X MENU\nBEGIN\n  MENUITEM \"a\", IDM_MISSING\nEND\n", "undefined name IDM_MISSING near 'IDM_MISSING'", 3},
      {"\n\nI ICON \"none.ico\"\n", "none.ico: file not found near 'none.ico'", 3},
      {"D DIALOG 0, 0, 10, 10\nBEGIN\n  FROB 1, 2, 3, 4, 5\nEND\n", "unknown control FROB near 'FROB'", 3},
      {"V VERSIONINFO\n", "unsupported resource type VERSIONINFO near 'VERSIONINFO'", 1},
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "string 1 defined twice near 'END'", 5},
      {"# 40 \"inc/ids.rc2\"\n\nQ MENU\nBEGIN\nEND\nZ ZAP\n", "unsupported resource type ZAP near 'ZAP'", 44},
  };
  // The expected lines count from 1. A line marker sets the number of the line after it, so in the
  // last case the blank line is 40 and ZAP is on 44. The duplicate string is reported at END, once
  // the table is complete.
  for (const Case& c : cases) {
    ResourceCompile r = Compile(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.errorLine, c.line) << c.text;
    // A failed compile hands back no resources, not even those read before the error.
    EXPECT_TRUE(r.resources.empty());
  }
  EXPECT_EQ(Compile("# 40 \"inc/ids.rc2\"\nZ ZAP\n").errorFile, "inc/ids.rc2");
}

TEST(ResourceScripts, HeaderDeclarationsAreSteppedOver) {
  ResourceCompile r = Compile(
      "typedef struct tagX { int a; } X;\nextern int f(void);\n;\nLANGUAGE 9, 1\nM MENU { MENUITEM \"a\", 1 }\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.resources.size(), 1u);
  // The language packs the sublanguage above bit 10: 1 << 10 | 9 is 0x409.
  EXPECT_EQ(r.resources[0].language, 0x409);
}

TEST(ResFiles, AnEmptyEntryThenAlignedEntries) {
  CompiledResource a;
  a.type.ordinal = 4;
  a.name.isName = true;
  a.name.name = "ABC";
  a.data = "xyz";
  std::string res = WriteResFile({a});
  ByteReader in(res);
  // The explicit length is needed because the literal contains NULs. The second field, 0x20, is
  // the header size of the empty entry.
  EXPECT_EQ(res.substr(0, 8), std::string("\0\0\0\0\x20\0\0\0", 8));
  EXPECT_EQ(in.U32(32), 3u);          // data size
  EXPECT_EQ(in.U32(36), 8u + 4 + 8 + 16);  // header: sizes, type, "ABC\0", the fixed rest
  EXPECT_EQ(in.U16(40), 0xFFFFu);
  EXPECT_EQ(in.U16(42), 4u);
  EXPECT_EQ(Utf16(res, 44), u"ABC");
  EXPECT_EQ(in.U16(58), 0x409u);  // language
  // The data follows the first 32-byte entry and a 36-byte header, at 68. Its three bytes end at
  // 71, so one byte of padding follows.
  EXPECT_EQ(res.substr(32 + 36, 3), "xyz");
  EXPECT_EQ(res.size() % 4, 0u);
}

TEST(ResourceScripts, WhatHeadersDeclareIsSteppedOver) {
  // The markers switch to a header and back to the script, and neither the pointer-returning
  // prototype nor the function pointer may be taken for a resource.
  ResourceCompile r = Compile("# 1 \"inc/stddef.h\"\nvoid *alloca(unsigned size);\nint (*f)(int);\n"
                              "# 3 \"app.rc\"\nM MENU { MENUITEM \"a\", 1 }\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.resources.size(), 1u);
}

TEST(ResourceObjects, ResFilesReadBackAndBecomeADirectoryTree) {
  CompiledResource menu, named, dialog;
  menu.type.ordinal = 4, menu.name.ordinal = 7, menu.data = "menu";
  named.type.ordinal = 4, named.name.isName = true, named.name.name = "MAIN", named.data = "named menu";
  dialog.type.ordinal = 5, dialog.name.ordinal = 9, dialog.language = 0x407, dialog.data = "dlg";
  ResRead back = ReadResFile(WriteResFile({menu, named, dialog}));
  ASSERT_EQ(back.error, "");
  ASSERT_EQ(back.resources.size(), 3u);
  EXPECT_EQ(back.resources[1].name.name, "MAIN");
  EXPECT_EQ(back.resources[2].language, 0x407);
  EXPECT_EQ(back.resources[2].data, "dlg");
  // The text is longer than the 32-byte first entry, so it is refused for its contents and not for
  // its length.
  EXPECT_EQ(ReadResFile("not a res file at all, not at all, no").error, "not a compiled resource file");
  // Forty bytes keep the empty first entry whole and cut the next header after its two size
  // fields.
  std::string cut = WriteResFile({menu}).substr(0, 40);
  EXPECT_EQ(ReadResFile(cut).error, "damaged compiled resource file");

  std::string obj = BuildResourceObject(back.resources);
  ByteReader in(obj);
  EXPECT_EQ(in.U16(0), 0x14Cu);
  EXPECT_EQ(obj.substr(20, 6), std::string(".rsrc\0", 6));
  // The section header follows the 20-byte file header; size, data offset and relocation offset
  // are at 16, 20 and 24 within it.
  std::uint32_t size = in.U32(20 + 16), raw = in.U32(20 + 20), relocs = in.U32(20 + 24);
  EXPECT_EQ(in.U16(20 + 32), 3u);  // one relocation per data entry
  // Directory offsets are relative to the section, so it is read through a view of its own.
  ByteReader sec(std::string_view(obj).substr(raw, size));
  EXPECT_EQ(sec.U16(14), 2u);      // root: two numbered types
  EXPECT_EQ(sec.U32(16), 4u);      // menus first
  // The high bit marks an offset to a subdirectory and is masked off to get the position. Each
  // directory has a 16-byte header with the named count at 12 and the numbered count at 14, then
  // 8-byte entries.
  std::uint32_t menus = sec.U32(20) & 0x7FFFFFFF;
  EXPECT_EQ(sec.U16(menus + 12), 1u);  // one named menu
  EXPECT_EQ(sec.U16(menus + 14), 1u);  // one numbered
  // Named entries come before numbered ones, so the first entry is MAIN although menu 7 was given
  // first. Here the high bit marks a name string.
  std::uint32_t nameString = sec.U32(menus + 16) & 0x7FFFFFFF;
  EXPECT_EQ(sec.U16(nameString), 4u);  // "MAIN"
  EXPECT_EQ(sec.U16(nameString + 2), 'M');
  std::uint32_t langs = sec.U32(menus + 20) & 0x7FFFFFFF;
  // On the language level the offset has no high bit and leads to the data entry itself.
  std::uint32_t leaf = sec.U32(langs + 20);
  EXPECT_EQ(sec.U32(langs + 16), 0x409u);
  // Before relocation the data entry holds an offset within the section, so the section's file
  // position is added.
  EXPECT_EQ(std::string(obj.substr(raw + sec.U32(leaf), 10)), "named menu");
  EXPECT_EQ(sec.U32(leaf + 4), 10u);
  EXPECT_EQ(in.U32(relocs), leaf);  // the relocation fixes the data address of the first leaf
  // Relocation type 7 asks for an address relative to the image base, the form resource data
  // entries use.
  EXPECT_EQ(in.U16(relocs + 8), 7u);
}

TEST(ResourceScripts, PlainDialogsUseShortIdsAndNoHelpIds) {
  ResourceCompile r = Compile(
      "7 DIALOG DISCARDABLE 10, 20, 100, 50\nCAPTION \"Go\"\nMENU Main\nFONT 8, \"Helv\"\n"
      "BEGIN\n  CONTROL \"&Run\", 300, \"Button\", 0x1 | 0x10000, 5, 30, 40, 14\n"
      "  ICON \"APPICON\", -1, 60, 5\nEND\n");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.resources.size(), 1u);
  const std::string& d = r.resources[0].data;
  ByteReader in(d);
  // Without a STYLE statement the dialog gets popup, border and system menu; CAPTION adds
  // 0x00C00000 and FONT adds 0x40.
  EXPECT_EQ(in.U32(0), 0x80000000u | 0x00800000 | 0x00080000 | 0x00C00000 | 0x40);
  EXPECT_EQ(in.U16(8), 2u);     // controls
  EXPECT_EQ(in.U16(10), 10u);   // x
  EXPECT_EQ(Utf16(d, 18), u"MAIN");
  // The menu name starts at 18 in this layout and "MAIN" with its terminator takes 10 bytes.
  std::size_t cls = 18 + 10;
  EXPECT_EQ(in.U16(cls), 0u);   // no class
  EXPECT_EQ(Utf16(d, cls + 2), u"Go");
  EXPECT_EQ(in.U16(cls + 8), 8u);
  EXPECT_EQ(Utf16(d, cls + 10), u"Helv");
  // "Go" ends at cls + 8, the point size takes 2 bytes and "Helv" 10, which gives 48, already on a
  // 4-byte boundary.
  std::size_t item = (cls + 10 + 10 + 3) & ~std::size_t(3);
  EXPECT_EQ(in.U32(item), 0x50000000u | 0x1 | 0x10000);
  EXPECT_EQ(in.U16(item + 16), 300u);  // a 16-bit id
  EXPECT_EQ(in.U16(item + 18), 0xFFFFu);
  EXPECT_EQ(in.U16(item + 20), 0x80u);  // "Button" is the predefined class
  EXPECT_EQ(Utf16(d, item + 22), u"&Run");
}

TEST(ResourceScripts, TextsAreConvertedFromTheAnsiCodePage) {
  ResourceCompile r = Compile("STRINGTABLE { 1 \"\x80 caf\xe9 \x93q\x94\" }\n");
  ASSERT_EQ(r.error, "");
  ByteReader in(r.resources[0].data);
  // Each source byte becomes one 16-bit unit, ten in all. Bytes 0x80 and 0x93 change value, so
  // copying them unchanged would give wrong characters.
  EXPECT_EQ(in.U16(2), 10u);
  EXPECT_EQ(in.U16(4), 0x20ACu);   // euro sign
  EXPECT_EQ(in.U16(14), 0x00E9u);  // e acute
  EXPECT_EQ(in.U16(18), 0x201Cu);  // left double quotation mark
}
