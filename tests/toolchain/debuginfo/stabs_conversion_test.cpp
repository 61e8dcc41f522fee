// The stabs the embedded compiler writes for a small program become the modules, lines,
// procedures, locals, statics, globals, types and COFF symbols the debugger reads.
#include <gtest/gtest.h>

#include "toolchain/core/stabs_to_codeview.h"
#include "toolchain/core/stabs_types.h"

using namespace vexal::toolchain;
namespace dw = vexal::dbgwriter;

namespace {

// With the image base 0x400000, .text starts at 0x401000 as section 1 and .data at 0x402000 as
// section 2. The tests expect offsets within a section, so 0x402010 becomes 0x10 in section 2.
PeSections TwoSections() {
  PeSections pe;
  pe.imageBase = 0x400000;
  pe.sections = {{".text", 0x1000, 0x2d0, 0x400, 0x400}, {".data", 0x2000, 0x144, 0x800, 0x200}};
  return pe;
}

// Takes desc last, so a stab without a source line can leave it out; Stab itself holds desc before
// value.
Stab S(std::uint8_t type, std::uint32_t value, std::string text = "", std::uint16_t desc = 0) {
  return Stab{type, desc, value, std::move(text)};
}

// As written for main.c and util.c of a two-file program (abridged to what matters).
std::vector<Stab> TwoFileStabs() {
  // Each unit opens with source stabs for directory and file and closes with one of empty name at
  // its end address. Function values are full addresses, but line and block values count from the
  // function: 0x14 in scale is 0x401074. Parameter and automatic variable values are frame
  // offsets, so 0xfffffffc is -4. Type numbers belong to their unit, which is why util.c defines
  // int again.
  return {
      S(kStabSource, 0x401000, "Z:/w/make/"),
      S(kStabSource, 0x401000, "Z:/w/src/main.c"),
      S(kStabLocal, 0, "int:t1=r1;-2147483648;2147483647;"),
      S(kStabLocal, 0, "char:t2=r2;0;127;"),
      S(kStabLocal, 0, "point:T31=s8x:1,0,32;y:1,32,32;;"),
      S(kStabStatic, 0x402000, "counter:S1"),
      S(kStabInclude, 0x401000, "Z:/w/src/main.c"),
      S(kStabFunction, 0x401000, "main:F1", 6),
      S(kStabLine, 0x00, "", 6),
      S(kStabLine, 0x0a, "", 7),
      S(kStabLine, 0x12, "", 9),
      S(kStabParameter, 12, "argv:p28=29=*30=*2"),
      S(kStabParameter, 8, "argc:p1"),
      S(kStabBlockStart, 0),
      S(kStabLocal, 0xfffffff0, "buf:32=ar1;0;9;2"),
      S(kStabLocal, 0xfffffff8, "i:1"),
      S(kStabLocal, 0xfffffffc, "total:1"),
      S(kStabLocal, 0xffffffe8, "where:31"),
      S(kStabBlockEnd, 0x53),
      S(kStabSource, 0x40105d, ""),
      S(kStabSource, 0x401060, "Z:/w/make/"),
      S(kStabSource, 0x401060, "Z:/w/src/util.c"),
      S(kStabLocal, 0, "int:t1=r1;-2147483648;2147483647;"),
      S(kStabGlobal, 0, "limit:G1"),
      S(kStabFunction, 0x401060, "scale:F1", 3),
      S(kStabLine, 0x00, "", 3),
      S(kStabLine, 0x09, "", 5),
      S(kStabLine, 0x14, "", 6),
      S(kStabParameter, 8, "value:p1"),
      S(kStabParameter, 12, "factor:p1"),
      S(kStabLocal, 0xfffffffc, "product:1"),
      S(kStabBlockEnd, 0x1a),
      S(kStabSource, 0x40107c, ""),
  };
}

std::vector<LinkedSymbol> TwoFileSymbols() {
  // The fourth field is 2 for code and 1 for data. The last is 0 for counter alone, which must
  // come out as a static symbol.
  return {{"main", 0x401000, 1, 2, 1}, {"scale", 0x401060, 1, 2, 1}, {"counter", 0x402000, 2, 1, 0},
          {"limit", 0x402010, 2, 1, 1}, {"IAT.exit", 0x402068, 2, 1, 1}, {"exit", 0x4012c8, 1, 2, 1}};
}

}  // namespace

TEST(StabsConversion, ModulesLinesAndProcedures) {
  dw::CodeViewInfo info = StabsToCodeView(TwoSections(), TwoFileStabs(), TwoFileSymbols());
  ASSERT_EQ(info.modules.size(), 2u);
  const dw::Module& m = info.modules[0];
  EXPECT_EQ(m.sourceFile, "Z:\\w\\src\\main.c");
  EXPECT_EQ(m.name, "main.obj");
  EXPECT_EQ(m.codeSection, 1);
  EXPECT_EQ(m.codeOffset, 0u);
  EXPECT_EQ(m.codeSize, 0x5du);
  ASSERT_EQ(m.lines.size(), 3u);
  EXPECT_EQ(m.lines[1].offset, 0x0au);
  EXPECT_EQ(m.lines[1].line, 7);
  ASSERT_EQ(m.procedures.size(), 1u);
  const dw::Procedure& p = m.procedures[0];
  EXPECT_EQ(p.name, "_main");
  EXPECT_TRUE(p.global);
  EXPECT_EQ(p.offset, 0u);
  // The length runs to the end of the unit at 0x40105d, not to the block end stab at 0x53.
  EXPECT_EQ(p.length, 0x5du);
  EXPECT_EQ(p.debugStart, 0x0au);

  const dw::Module& u = info.modules[1];
  EXPECT_EQ(u.sourceFile, "Z:\\w\\src\\util.c");
  EXPECT_EQ(u.codeOffset, 0x60u);
  ASSERT_EQ(u.procedures.size(), 1u);
  EXPECT_EQ(u.procedures[0].name, "_scale");
  EXPECT_EQ(u.procedures[0].offset, 0x60u);
  EXPECT_EQ(u.procedures[0].length, 0x1cu);
  ASSERT_EQ(u.lines.size(), 3u);
  // Module lines are offsets in the section, so the function's own 0x60 is added to the stab's
  // 0x14.
  EXPECT_EQ(u.lines[2].offset, 0x60u + 0x14u);
  EXPECT_EQ(u.lines[2].line, 6);
}

// The stabs of main list argv before argc and the locals as buf, i, total, where. The parameters
// are expected by rising frame offset, 8 then 12, and the locals in reverse. In scale the
// parameters already rise and must stay as they are.
TEST(StabsConversion, ParametersThenLocalsInDeclarationOrder) {
  dw::CodeViewInfo info = StabsToCodeView(TwoSections(), TwoFileStabs(), TwoFileSymbols());
  const auto& locals = info.modules[0].procedures[0].locals;
  std::vector<std::string> names;
  for (const dw::Local& l : locals) names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::string>{"argc", "argv", "where", "total", "i", "buf"}));
  EXPECT_EQ(locals[0].frameOffset, 8);
  EXPECT_EQ(locals[0].type, dw::kInt);
  EXPECT_EQ(locals[4].frameOffset, -8);
  EXPECT_GE(locals[1].type, 0x1000);  // char **: a pointer record to the primitive char *
  const auto& scale = info.modules[1].procedures[0].locals;
  ASSERT_EQ(scale.size(), 3u);
  EXPECT_EQ(scale[0].name, "value");
  EXPECT_EQ(scale[1].name, "factor");
  EXPECT_EQ(scale[2].name, "product");
}

TEST(StabsConversion, StaticsGlobalsAndCoffSymbols) {
  PeSections pe = TwoSections();
  dw::CodeViewInfo info = StabsToCodeView(pe, TwoFileStabs(), TwoFileSymbols());
  ASSERT_EQ(info.modules[0].statics.size(), 1u);
  EXPECT_EQ(info.modules[0].statics[0].name, "counter");
  EXPECT_EQ(info.modules[0].statics[0].section, 2);
  EXPECT_EQ(info.modules[0].statics[0].offset, 0u);
  ASSERT_EQ(info.globals.size(), 1u);
  EXPECT_EQ(info.globals[0].name, "limit");
  // The stab limit:G1 has the value 0, so the address must come from the linked symbol: 0x402010
  // less 0x402000 is 0x10.
  EXPECT_EQ(info.globals[0].offset, 0x10u);

  std::vector<dw::CoffSymbol> coff = CoffSymbols(pe, TwoFileSymbols());
  std::vector<std::string> names;
  for (const auto& c : coff) names.push_back(c.name);
  // Names come out by section and then by address, so exit, last in the input, moves ahead of
  // counter. IAT.exit is left out.
  EXPECT_EQ(names, (std::vector<std::string>{"_main", "_scale", "_exit", "_counter", "_limit"}));
  // A name that already has its stdcall decoration is kept; a plain one gets a leading underscore.
  EXPECT_EQ(CName("_WinMain@16"), "_WinMain@16");
  EXPECT_EQ(CName("WinMain"), "_WinMain");
  EXPECT_EQ(coff[2].value, 0x2c8u);
  EXPECT_EQ(coff[2].storageClass, dw::kCoffExternal);
  EXPECT_EQ(coff[3].storageClass, dw::kCoffStatic);
  EXPECT_EQ(coff[3].section, 2);
}

// One StabsTypes reads all the rows, so their order matters: the bare 1, *2 and *27 refer to
// numbers defined in rows above. A range picks the primitive even without a name, as 0 to 65535
// does for unsigned short. With an upper bound of 0, the lower one is a size in bytes: 8 for
// double, 4 for float.
TEST(StabsTypes, CTypesFromTheirStrings) {
  dw::TypeTable table;
  StabsTypes t(table);
  struct Case {
    const char* text;
    const char* name;
    std::uint16_t index;
  } cases[] = {
      {"1=r1;-2147483648;2147483647;", "int", dw::kInt},
      {"2=r2;0;127;", "char", dw::kChar},
      {"5=r5;0;037777777777;", "long unsigned int", dw::kUnsignedLong},
      {"10=r10;-32768;32767;", "short int", dw::kShort},
      {"15=r1;8;0;", "double", dw::kDouble},
      {"27=27", "void", dw::kVoid},
      {"1", "", dw::kInt},
      {"40=*2", "", dw::kCharPointer},
      {"41=*27", "", dw::kVoidPointer},
      {"42=r42;0;65535;", "", dw::kUnsignedShort},
      {"43=r1;4;0;", "", dw::kFloat},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Read(c.text, c.name), c.index) << c.text;

  std::size_t before = table.Count();
  std::uint16_t node = t.Read("50=s8value:1,0,32;next:51=*50,32,32;;", "node");
  EXPECT_GE(node, 0x1000);
  EXPECT_EQ(t.SizeOf(node), 8u);
  std::uint16_t array = t.Read("52=ar1;0;9;50");
  EXPECT_EQ(t.SizeOf(array), 80u);
  std::uint16_t e = t.Read("53=ered:0,green:1,blue:2,;", "colour");
  EXPECT_EQ(t.SizeOf(e), 4u);
  EXPECT_GT(table.Count(), before + 3);  // structure, field list, pointer, array, enum ...
  // Nonsense gives no type rather than a crash.
  EXPECT_EQ(t.Read("60=Q"), 0);
  EXPECT_EQ(t.Read(""), 0);
}

TEST(StabsTypes, PointersToStructuresDefinedLater) {
  dw::TypeTable table;
  StabsTypes t(table);
  // Type 32 is still unknown here, so the pointer needs a record to refer to, and that record must
  // keep its index when the definition arrives.
  std::uint16_t list = t.Read("36=37=*32");      // a parameter "list:p36=37=*32" comes first
  std::uint16_t node = t.Read("32=s8value:1,0,32;next:33=34=*32,32,32;;", "node");
  EXPECT_GE(list, 0x1000);
  EXPECT_EQ(t.Read("32"), node);                 // the reserved record became the structure
  EXPECT_EQ(t.SizeOf(node), 8u);
  std::uint16_t never = t.Read("99");            // used, never defined
  EXPECT_GE(never, 0x1000);
  // Settles the numbers still undefined, such as 99, which then has size 0.
  t.Finish();
  EXPECT_EQ(t.SizeOf(never), 0u);
}

TEST(StabsConversion, LinesOfCodeFromAHeaderAreLeftOut) {
  std::vector<Stab> stabs = {
      S(kStabSource, 0x401000, "Z:/w/src/a.c"),
      S(kStabInclude, 0x401000, "Z:/w/src/inline.h"),
      S(kStabFunction, 0x401000, "twice:f1", 2),
      S(kStabLine, 0x00, "", 2),
      S(kStabLine, 0x06, "", 3),
      S(kStabInclude, 0x401010, "z:\\w\\SRC\\a.c"),
      S(kStabFunction, 0x401010, "main:F1", 5),
      S(kStabLine, 0x00, "", 5),
      S(kStabSource, 0x401020, ""),
      S(kStabSource, 0x401020, "<string>"),  // code compiled from text: no module
      S(kStabFunction, 0x401020, "stub:F1", 1),
      S(kStabSource, 0x401030, ""),
  };
  dw::CodeViewInfo info = StabsToCodeView(TwoSections(), stabs, {});
  ASSERT_EQ(info.modules.size(), 1u);
  ASSERT_EQ(info.modules[0].procedures.size(), 2u);
  // The small f in twice:f1 marks a static function, where F marks a global one.
  EXPECT_FALSE(info.modules[0].procedures[0].global);
  ASSERT_EQ(info.modules[0].lines.size(), 1u);
  EXPECT_EQ(info.modules[0].lines[0].line, 5);
  EXPECT_EQ(info.modules[0].lines[0].offset, 0x10u);
}
