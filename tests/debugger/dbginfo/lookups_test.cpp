// Lookups by address and by name, the name hash, and DLLs merged into the module table.
#include <gtest/gtest.h>

#include <algorithm>

#include "debugger/dbginfo/debug_info.h"
#include "sample_image.h"

namespace vexal::dbginfo {
namespace {

using testing::SampleProgram;
// The sample program is read once for each test and then asked about addresses, lines and names;
// expected addresses are written as offsets from this start of its code. Module 1 covers offsets 0
// to 0x7F, module 2 0x80 to 0xBF, and module 3 has no code. Lookups go from address to module
// first, then to a line or function in that module's own tables. The DLL tests add a fourth module
// to the same table and check that the program's answers survive.
constexpr std::uint32_t kText = 0x401000;

class LookupTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so a merged DLL or a changed current module does
  // not carry over to the next.
  void SetUp() override {
    file = sample.Build();
    ASSERT_TRUE(info.ReadProgram(file, "sample.exe").ok);
  }
  SampleProgram sample;
  std::vector<std::uint8_t> file;
  DebugInfo info;
};

TEST_F(LookupTest, LineOfAnAddressIsTheLastEntryAtOrBeforeIt) {
  struct Case {
    std::uint32_t offset;
    std::uint16_t line;
  } cases[] = {
      {0x00, 10}, {0x0F, 10}, {0x10, 11}, {0x1F, 11}, {0x2C, 13}, {0x7F, 23},
      {0x80, 5},  {0x9F, 6},  {0xBF, 8},  {0xC0, 0},  {0x200, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(info.LineOfAddress(kText + c.offset), c.line) << "offset 0x" << std::hex << c.offset;
  EXPECT_EQ(info.LineOfAddress(kText - 1), 0);
}

TEST_F(LookupTest, NearestLineWithCodePrefersTheCloserAndOnATieTheEarlier) {
  struct Case {
    std::uint16_t wanted, line;
    std::uint32_t offset;
  } cases[] = {{13, 13, 0x20}, {12, 11, 0x10}, {16, 14, 0x30}, {17, 14, 0x30},
               {18, 20, 0x40}, {22, 21, 0x50}, {1, 10, 0x00},  {900, 23, 0x60}};
  for (const Case& c : cases) {
    LineAndAddress r = info.NearestLineWithCode(1, c.wanted);
    EXPECT_EQ(r.line, c.line) << c.wanted;
    EXPECT_EQ(r.address, kText + c.offset) << c.wanted;
  }
  EXPECT_EQ(info.NearestLineWithCode(3, 5).line, 0);  // a module without code
  EXPECT_EQ(info.NearestLineWithCode(9, 5).line, 0);
}

TEST_F(LookupTest, ModuleAndFunctionOfAnAddress) {
  EXPECT_EQ(info.ModuleOfAddress(kText), 1u);
  EXPECT_EQ(info.ModuleOfAddress(kText + 0x7F), 1u);
  EXPECT_EQ(info.ModuleOfAddress(kText + 0x80), 2u);
  EXPECT_EQ(info.ModuleOfAddress(kText + 0xC0), 0u);
  EXPECT_FALSE(info.AnyModuleHolds(0x10));
  DbgFunction* f = info.FunctionOfAddress(1, kText + 0x45);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "_helper");
  // The address belongs to module 2, and the search stays within the module it is given.
  EXPECT_EQ(info.FunctionOfAddress(1, kText + 0x85), nullptr);
  EXPECT_EQ(info.FunctionOfAddress(2, kText + 0x85)->name, "_add@8");
}

TEST_F(LookupTest, LineSliceCoversTheFunctionsLines) {
  DbgFunction* f = info.FunctionOfAddress(1, kText);
  ASSERT_TRUE(info.BuildLineSlice(*f));
  EXPECT_EQ(f->lineSlice.first, 0u);
  EXPECT_EQ(f->lineSlice.count, 4);
  DbgFunction* h = info.FunctionOfAddress(1, kText + 0x40);
  ASSERT_TRUE(info.BuildLineSlice(*h));
  // The slice is a starting index and a count in the module's line table: main has entries 0 to 3
  // and helper 4 to 6, seven in total.
  EXPECT_EQ(h->lineSlice.first, 4u);
  EXPECT_EQ(h->lineSlice.count, 3);
}

TEST_F(LookupTest, FunctionsByNameIgnoreTheDecoration) {
  for (const char* name : {"main", "helper", "add"}) EXPECT_NE(info.FindFunction(name), nullptr) << name;
  EXPECT_EQ(info.FindFunction("add")->start, kText + 0x80);
  // The stored "_add@8" is found as "add"; the name asked for is not stripped, so "_add" finds
  // nothing.
  EXPECT_EQ(info.FindFunction("_add"), nullptr);
  const DbgFunction* main = info.FindFunction("main");
  ASSERT_NE(DebugInfo::FindLocal(*main, "argv"), nullptr);
  EXPECT_EQ(DebugInfo::FindLocal(*main, "nobody"), nullptr);
}

// Directory, case and extension are ignored, so main.h leads to the module of main.c. The rest
// must match in full: "mains" is not "main".
TEST_F(LookupTest, ModuleOfASourceFileComparesBaseNamesWithoutCase) {
  EXPECT_EQ(info.ModuleOfSourceFile("d:\\other\\UTIL.C"), 2u);
  EXPECT_EQ(info.ModuleOfSourceFile("/home/x/main.h"), 1u);
  EXPECT_EQ(info.ModuleOfSourceFile("empty"), 3u);
  EXPECT_EQ(info.ModuleOfSourceFile("mains.c"), 0u);
}

TEST(EmptyModule, AModuleWithoutCodeKeepsItsFunctions) {
  SampleProgram sample;
  // The procedure lies at 0xC0, just past the code of the other modules, in a module without
  // lines. It can be found by name, but it has no line slice, and its addresses belong to no
  // module.
  sample.info.modules[2].procedures = {{"_orphan", true, 1, 0xC0, 0x10, 1, 0xF, 0, {{"x", 0x74, 8}}}};
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
  EXPECT_TRUE(info.Module(3)->lineAddress.empty());
  DbgFunction* f = info.FindFunction("orphan");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->module, 3u);
  EXPECT_EQ(f->locals.size(), 1u);
  EXPECT_FALSE(info.BuildLineSlice(*f));
  EXPECT_EQ(info.ModuleOfAddress(kText + 0xC4), 0u);
}

TEST(NameHash, TrailingCharactersGoFirstFromTheLastBackwards) {
  // "ab": tail = (('b'&0xDF) << 8 | ('a'&0xDF)) << 8, no whole words.
  std::uint32_t ab = ((((0x62u & 0xDF) << 8) | (0x61u & 0xDF)) << 8);
  // Masking with 0xDF clears the case bit: 'b' and 'a' become 0x42 and 0x41, and the result is
  // 0x424100.
  EXPECT_EQ(CodeViewNameHash("ab"), ab);
  // "abcd": one word, masked and rotated by four.
  std::uint32_t word = 0x64636261u & 0xDFDFDFDFu;
  // The masked word is 0x44434241; rotated left by four bits it becomes 0x44342414.
  EXPECT_EQ(CodeViewNameHash("abcd"), (word << 4) | (word >> 28));
  // Case does not change the hash; the table still compares names exactly.
  EXPECT_EQ(CodeViewNameHash("Total"), CodeViewNameHash("TOTAL"));
  SymbolHash h;
  h.Add({"Total", 0x202, 0, 1, {}, 0, 0});
  // Both spellings fall in the same bucket, so this fails on the name comparison and not on the
  // hash.
  EXPECT_EQ(h.Find("TOTAL"), nullptr);
  EXPECT_NE(h.Find("Total"), nullptr);
}

TEST(NameHash, NewerSymbolsWinAndTheTableGrowsWithoutLosingAny) {
  SymbolHash h;
  h.Add({"x", 0x202, 0, 1, {}, 0, 0});
  h.Add({"x", 0x202, 0, 2, {}, 0, 0});
  for (int i = 0; i < 5000; ++i) h.Add({"n" + std::to_string(i), 0x202, 0, static_cast<std::uint32_t>(i), {}, 0, 0});
  EXPECT_GT(h.BucketCount(), 1024u);
  // Checked after the table has grown, so moving the entries must keep the newer of two equal
  // names in front.
  EXPECT_EQ(h.Find("x")->value, 2u);
  for (int i = 0; i < 5000; i += 97) EXPECT_EQ(h.Find("n" + std::to_string(i))->value, static_cast<std::uint32_t>(i));
}

// A DLL built from one module with its own globals and a static.
std::vector<std::uint8_t> SampleDll(std::uint16_t srcModuleIndex = 1) {
  namespace w = dbgwriter;
  w::ImageLayout layout;
  // The tests load the DLL at 0x20000000 instead of this base, so their expected addresses show
  // that the actual load address is used.
  layout.imageBase = 0x10000000;
  layout.isDll = true;
  layout.code.assign(0x40, 0x90);
  layout.data.assign(0x10, 0);
  w::CodeViewInfo cv;
  w::Module m;
  m.name = "lib.obj";
  m.sourceFile = "C:\\lib\\lib.c";
  m.codeSize = 0x40;
  m.lines = {{0, 3}, {0x20, 4}};
  m.procedures = {{"_libfn", true, 1, 0, 0x40, 1, 0x3F, 0, {}}};
  m.statics = {{"counter", 2, 0, w::kInt}};
  cv.modules = {m};
  // "total" is also a global of the program, which lets the tests tell whose symbol is found
  // first; "libonly" exists just here.
  cv.globals = {{"total", 2, 4, w::kInt}, {"libonly", 2, 8, w::kInt}};
  auto bytes = w::BuildImage(layout, {{"_libfn", 0, 1}}, cv).result.bytes;
  if (srcModuleIndex != 1) {
    // Renumber the source module's directory entry.
    for (std::size_t i = 0; i + 12 <= bytes.size(); i += 2)
      if (bytes[i] == 0x27 && bytes[i + 1] == 0x01 && bytes[i + 2] == 1 && bytes[i + 3] == 0) {
        // Only the directory entry of the source module record (kind 0x127) is renumbered; the
        // other records keep module 1.
        bytes[i + 2] = static_cast<std::uint8_t>(srcModuleIndex);
        break;
      }
  }
  return bytes;
}

TEST_F(LookupTest, DllModulesAreNumberedAfterTheProgramsAndKeepTheirOwnTables) {
  auto dll = SampleDll();
  EXPECT_EQ(info.ReadDll(dll, 0x20000000, "C:\\lib\\lib.dll"), 1u);
  ASSERT_EQ(info.ModuleCount(), 4);
  const DbgModule* m = info.Module(4);
  EXPECT_TRUE(m->inDll);
  EXPECT_EQ(m->sourceFile, "C:\\lib\\lib.c");
  // The load address 0x20000000 plus the code section's 0x1000.
  EXPECT_EQ(m->codeStart, 0x20001000u);
  EXPECT_EQ(info.ModuleOfAddress(0x20001020), 4u);
  EXPECT_EQ(info.LineOfAddress(0x20001021), 4);
  ASSERT_NE(info.DllOfAddress(0x20001000), nullptr);
  EXPECT_EQ(info.DllOfAddress(0x20001000)->path, "C:\\lib\\lib.dll");
  EXPECT_EQ(info.DllOfAddress(0x401000), nullptr);
  // From the program: the program's globals first, then the DLL's.
  info.SetCurrentModule(1);
  EXPECT_EQ(info.FindSymbol("total")->value, 0x402000u);
  EXPECT_EQ(info.FindSymbol("libonly")->value, 0x20002008u);
  // From the DLL: its static, then its own globals only.
  info.SetCurrentModule(4);
  // The DLL's data starts at 0x20002000: counter is at offset 0, total at 4 and libonly at 8.
  EXPECT_EQ(info.FindSymbol("counter")->value, 0x20002000u);
  EXPECT_EQ(info.FindSymbol("total")->value, 0x20002004u);
  EXPECT_EQ(info.FindSymbol("shape"), nullptr);
  // The program's lookups still work after the table grew.
  EXPECT_EQ(info.FindFunction("helper")->module, 1u);
  EXPECT_EQ(info.FindFunction("libfn")->module, 4u);
}

TEST_F(LookupTest, DllWithABadModuleIndexReportsTheDllsOwnNumber) {
  auto dll = SampleDll(0);
  EXPECT_EQ(info.ReadDll(dll, 0x20000000, "lib.dll"), 0u);
  EXPECT_EQ(info.ModuleCount(), 3);
  // The message carries the DLL's own 0, not a number shifted by the program's three modules.
  EXPECT_NE(std::find(info.Messages().begin(), info.Messages().end(), "Incorrect module index 0"),
            info.Messages().end());
  // Still a known DLL, with its globals.
  ASSERT_NE(info.DllOfAddress(0x20001000), nullptr);
  EXPECT_NE(info.Dlls().back().globals.Find("libonly"), nullptr);
}

}  // namespace
}  // namespace vexal::dbginfo
