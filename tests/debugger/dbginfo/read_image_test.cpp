// Reading an image the writer made: modules, source files, line tables, functions with their
// locals, symbols, constants, types, imports and COFF symbols, at their run-time addresses.
#include <gtest/gtest.h>
#include <tuple>

#include "debugger/dbginfo/debug_info.h"
#include "sample_image.h"

namespace vexal::dbginfo {
namespace {

using testing::LoadedImage;
using testing::SampleProgram;

// Builds a sample program into a PE image in memory, reads it back through DebugInfo and compares
// the answers with the numbers the sample was built from. The fixture does this anew for each test
// at kBase, so expected addresses are kText or kData plus an offset from the sample. Other tests
// change the sample before Build or patch the built bytes. Import stubs are resolved from memory
// after the file is read, which needs a LoadedImage at the reader's base. The last tests add debug
// information to a finished image and read that.
constexpr std::uint32_t kBase = 0x10000000;  // not the preferred base, so rebasing shows
constexpr std::uint32_t kText = kBase + 0x1000, kData = kBase + 0x2000;

class ReadImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = sample.Build();
    ReadOutcome r = info.ReadProgram(file, "C:\\src\\sample.exe", kBase);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(info.HasCodeView());
    // front() is evaluated only when the check fails, that is when the list has an entry.
    EXPECT_TRUE(info.Messages().empty()) << info.Messages().front();
  }
  SampleProgram sample;
  std::vector<std::uint8_t> file;
  DebugInfo info;
};

TEST_F(ReadImageTest, ModulesCarryNamesSourcesAndCodeRanges) {
  ASSERT_EQ(info.ModuleCount(), 3);
  const DbgModule* main = info.Module(1);
  EXPECT_EQ(main->name, "main.obj");
  EXPECT_EQ(main->sourceFile, "C:\\src\\main.c");
  EXPECT_EQ(main->codeStart, kText);
  EXPECT_EQ(main->codeEnd, kText + 0x80);
  EXPECT_EQ(info.Module(2)->codeStart, kText + 0x80);
  EXPECT_EQ(info.Module(3)->sourceFile, "C:\\src\\empty.c");
  EXPECT_TRUE(info.Module(3)->lineAddress.empty());
  EXPECT_EQ(info.Module(0), nullptr);
  EXPECT_EQ(info.Module(4), nullptr);
  ASSERT_EQ(main->lineNumber.size(), 7u);
  EXPECT_EQ(main->lineAddress[2], kText + 0x20);
  EXPECT_EQ(main->lineNumber[2], 13);
}

TEST_F(ReadImageTest, FunctionsHaveRangesBodiesAndLocals) {
  const DbgModule* main = info.Module(1);
  ASSERT_EQ(main->functions.size(), 2u);
  const DbgFunction& f = main->functions[0];
  EXPECT_EQ(f.name, "_main");
  EXPECT_EQ(f.kind, 0x205);
  EXPECT_EQ(f.start, kText);
  EXPECT_EQ(f.bodyStart, kText + 3);
  EXPECT_EQ(f.bodyEnd, kText + 0x3E);
  EXPECT_EQ(f.end, kText + 0x40);
  ASSERT_EQ(f.locals.size(), 4u);
  // Locals keep the order in which the sample lists them: argc, argv, origin, i. On the stack,
  // value is a signed offset from ebp, so origin's -8 must keep its sign; for a register variable
  // it is the register number, so InRegister() has to be asked first.
  EXPECT_EQ(f.locals[0].name, "argc");
  EXPECT_EQ(f.locals[0].value, 8);
  EXPECT_EQ(f.locals[2].name, "origin");
  EXPECT_EQ(f.locals[2].value, -8);
  EXPECT_EQ(f.locals[2].type, sample.point);
  EXPECT_TRUE(f.locals[3].InRegister());
  EXPECT_EQ(f.locals[3].value, 17);
  EXPECT_EQ(main->functions[1].kind, 0x204);
  EXPECT_EQ(main->functions[1].locals.size(), 1u);
  EXPECT_EQ(info.Module(2)->functions[0].locals.size(), 2u);
}

TEST_F(ReadImageTest, SymbolsStaticsAndConstantsAreFoundWhereTheyBelong) {
  const DbgSymbol* total = info.FindSymbol("total");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->value, kData);
  EXPECT_EQ(total->kind, 0x202);
  const DbgSymbol* main = info.FindSymbol("_main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsFunction());
  EXPECT_EQ(main->value, kText);
  // A static is seen only from its own module; each module has its own.
  EXPECT_EQ(info.FindSymbol("counter"), nullptr);
  // No module is current after a read, so counter was not found above. Both main.obj and util.obj
  // have one, at data offsets 0x10 and 0x14, so the address shows which was found.
  info.SetCurrentModule(1);
  ASSERT_NE(info.FindSymbol("counter"), nullptr);
  EXPECT_EQ(info.FindSymbol("counter")->value, kData + 0x10);
  ASSERT_NE(info.FindStringConstant("GREETING"), nullptr);
  EXPECT_EQ(info.FindStringConstant("GREETING")->text, "hello");
  info.SetCurrentModule(2);
  EXPECT_EQ(info.FindSymbol("counter")->value, kData + 0x14);
  EXPECT_EQ(info.FindStringConstant("GREETING"), nullptr);
}

TEST_F(ReadImageTest, TypesDecodeWithSizesMembersAndNames) {
  const DbgTypes& t = info.ProgramTypes();
  EXPECT_EQ(t.SizeOf(sample.point), 8u);
  EXPECT_EQ(t.SizeOf(sample.number), 8u);
  EXPECT_EQ(t.SizeOf(sample.nodePointer), 4u);
  EXPECT_EQ(t.SizeOf(sample.colour), 4u);
  EXPECT_EQ(t.SizeOf(sample.table), 40u);
  EXPECT_EQ(t.SizeOf(0x74), 4u);
  EXPECT_EQ(t.SizeOf(0x41), 8u);
  auto y = t.FindMember(sample.point, "y");
  ASSERT_TRUE(y.has_value());
  EXPECT_EQ(y->offset, 4);
  auto d = t.FindMember(sample.number, "d");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->type, 0x41);
  // The sample makes this pointer while node is only declared and defines node afterwards, so the
  // index from the declaration must still be the one the pointer leads to.
  EXPECT_EQ(t.Pointee(sample.nodePointer), sample.node);
  EXPECT_EQ(t.NamedAggregate("node"), sample.node);
  EXPECT_EQ(t.NamedAggregate("table"), sample.table);
  EXPECT_EQ(t.NamedAggregate("nothing"), 0);
  EXPECT_EQ(t.Describe(sample.nodePointer), "struct node *");
  EXPECT_EQ(t.Describe(sample.table), "int[10]");
  EXPECT_EQ(t.Describe(sample.number), "union number");
  EXPECT_EQ(t.Describe(sample.colour), "enum colour");
  EXPECT_EQ(t.Describe(sample.adder), "int ()");
  // For an enum, Members passes the enumerator's value in offset. 100000 does not fit in 16 bits,
  // so it also covers a value stored in the longer numeric form.
  std::vector<std::pair<std::string, std::int64_t>> values;
  t.Members(t.Aggregate(sample.colour)->fieldList,
            [&](const TypeMemberView& m) { values.emplace_back(m.name, m.offset); });
  EXPECT_EQ(values, (std::vector<std::pair<std::string, std::int64_t>>{{"red", 0}, {"green", 1}, {"far", 100000}}));
}

TEST_F(ReadImageTest, TypeIndexPastTheTableIsInvalid) {
  const DbgTypes& t = info.ProgramTypes();
  // The table's own types are numbered from 0x1000, so the last is 0x1000 + Count() - 1. One past
  // that must give an empty record and size 0 instead of a read outside the table.
  std::uint32_t last = 0x1000 + t.Count() - 1;
  EXPECT_TRUE(t.Valid(last));
  EXPECT_FALSE(t.Valid(0x1000 + t.Count()));
  EXPECT_EQ(t.Record(0x1000 + t.Count()).Size(), 0u);
  EXPECT_EQ(t.SizeOf(0x1000 + t.Count()), 0u);
}

// cycle is a pointer whose target is its own index, so following pointees would never reach a
// named type. Describe has to cut the name off with dots; the length limit catches one that stops
// only after very many steps.
TEST_F(ReadImageTest, SelfReferringPointerNameEnds) {
  std::string name = info.ProgramTypes().Describe(sample.cycle);
  EXPECT_NE(name.find("..."), std::string::npos);
  EXPECT_LT(name.size(), 200u);
}

TEST_F(ReadImageTest, ImportsAreResolvedThroughTheirJumpStubs) {
  ASSERT_EQ(info.Imports().size(), 2u);
  EXPECT_EQ(info.Imports()[0].name, "ExitProcess");
  EXPECT_EQ(info.Imports()[0].dllName, "kernel32.dll");
  // The stubs name their slots by absolute address, so load at the preferred base.
  ASSERT_TRUE(info.ReadProgram(file, "sample.exe").ok);
  // The base must match the one ReadProgram just used. The slots are filled in table order, so
  // ExitProcess gets 0x77000000 and GetTickCount 0x77000010.
  LoadedImage memory(file, 0x400000, 0x77000000);
  info.ResolveImportThunks([&](std::uint32_t a, std::span<std::uint8_t> out) { return memory.Read(a, out); });
  std::uint32_t stub0 = 0x401000 + dbgwriter::ImportStubOffset(sample.layout, 0);
  const DbgImport* exit = info.ImportByThunk(stub0);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->name, "ExitProcess");
  EXPECT_EQ(exit->slot, 0x77000000u);
  ASSERT_NE(info.ImportByTarget(0x77000010), nullptr);
  EXPECT_EQ(info.ImportByTarget(0x77000010)->name, "GetTickCount");
}

TEST(ImportStubs, ASymbolOverOtherCodeIsNotTakenForAStub) {
  SampleProgram sample;
  // The first stub's bytes become a call, not an indirect jump.
  std::uint32_t at = dbgwriter::ImportStubOffset(sample.layout, 0);
  auto bytes = sample.Build();
  std::uint32_t fileAt = 0x200 + at;  // ".text" follows the headers, one 0x200 block
  // FF 25 is an indirect jump, FF 15 an indirect call. Checking both bytes first makes sure the
  // patch hits a stub.
  ASSERT_EQ(bytes[fileAt], 0xFF);
  ASSERT_EQ(bytes[fileAt + 1], 0x25);
  bytes[fileAt + 1] = 0x15;
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(bytes, "x.exe", 0x400000).ok);
  LoadedImage memory(bytes, 0x400000, 0x77000000);
  info.ResolveImportThunks([&](std::uint32_t a, std::span<std::uint8_t> out) { return memory.Read(a, out); });
  EXPECT_EQ(info.Imports()[0].thunk, 0u);
  EXPECT_NE(info.Imports()[1].thunk, 0u);
}

TEST_F(ReadImageTest, CoffSymbolsAreSectionRelative) {
  // _add@8 follows _helper's auxiliary entry in the table, so it is found only if the reader steps
  // over that entry. Its value 0x80 is an offset in section 1, the code section.
  EXPECT_EQ(info.CoffSymbolAddress("_add@8"), kText + 0x80);
  EXPECT_EQ(info.CoffSymbolAddress("_total"), kData);
  // The entry after the symbol with an auxiliary record is still found.
  EXPECT_EQ(info.CoffSymbolAddress("_helper"), kText + 0x40);
  EXPECT_FALSE(info.CoffSymbolAddress("_missing").has_value());
  // 0x41 is one byte past _helper, so the next symbol upwards, _add@8 at 0x80, gives the name. The
  // pseudo function borrows that name but starts at the address asked for.
  EXPECT_EQ(info.FunctionNameAtOrAfter(kText + 0x41), "_add@8");
  DbgFunction* pseudo = info.PseudoFunction(kText + 0x41);
  ASSERT_NE(pseudo, nullptr);
  EXPECT_EQ(pseudo->name, "_add@8");
  EXPECT_EQ(pseudo->start, kText + 0x41);
}

TEST_F(ReadImageTest, EntryFunctionPicksMainAndItsModule) {
  // The call returns the module number and, as a side effect, sets the entry address and makes
  // that module current, which changes what later lookups of statics find.
  EXPECT_EQ(info.FindEntryFunction(), 1u);
  EXPECT_EQ(info.EntryAddress(), kText);
  EXPECT_EQ(info.CurrentModule(), 1u);
}

TEST_F(ReadImageTest, EndRunDropsEverything) {
  info.EndRun();
  // -1 means no program is loaded; a program read without CodeView gives 0 instead.
  EXPECT_EQ(info.ModuleCount(), -1);
  EXPECT_EQ(info.FindSymbol("total"), nullptr);
  EXPECT_TRUE(info.Imports().empty());
  EXPECT_EQ(info.ModuleOfAddress(kText), 0u);
}

TEST(ReadImage, DebugDirectoryInADebugSectionIsRead) {
  SampleProgram sample;
  sample.layout.debugDirectoryInDebugSection = true;
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
  EXPECT_TRUE(info.HasCodeView());
  EXPECT_EQ(info.ModuleCount(), 3);
  EXPECT_EQ(info.Module(1)->codeStart, 0x401000u);
}

TEST(ReadImage, ImageWithoutCoffSymbolsHasNoDebugInformation) {
  SampleProgram sample;
  sample.layout.withCoffSymbols = false;
  DebugInfo info;
  ReadOutcome r = info.ReadProgram(sample.Build(), "C:\\x.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "No debugging information in C:\\x.exe");
  r = info.ReadProgram(sample.Build(), "C:\\x.exe", std::nullopt, true);
  EXPECT_EQ(r.message, "Impossible to attach\nNo debug information in executable");
}

TEST(ReadImage, ImageWithCoffSymbolsOnlyReadsWithoutCodeView) {
  SampleProgram sample;
  sample.layout.withCodeView = false;
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
  EXPECT_FALSE(info.HasCodeView());
  EXPECT_EQ(info.ModuleCount(), 0);
  EXPECT_EQ(info.CoffSymbolAddress("_main"), 0x401000u);
  EXPECT_EQ(info.FindEntryFunction(), 0u);
  EXPECT_EQ(info.Messages().back(), "Impossible to find the entry point. No debug information");
}

TEST(EntryFunction, TheKnownEntryNamesAreTriedInOrder) {
  struct Case {
    const char* name;
    bool fortran;
  } cases[] = {{"_WinMain@16", false}, {"_main", false}, {"_MAIN__", true}};
  for (const Case& c : cases) {
    SampleProgram sample;
    sample.info.modules[1].procedures[0].name = c.name;  // util.c's function
    // main.c's procedure must lose the name _main, or it would match too. The COFF symbol _main
    // still points at offset 0, so an entry address of 0x401080 shows that the procedure names
    // decide.
    sample.info.modules[0].procedures[0].name = "_start";
    DebugInfo info;
    ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
    EXPECT_EQ(info.FindEntryFunction(), 2u) << c.name;
    EXPECT_EQ(info.EntryAddress(), 0x401080u) << c.name;
    EXPECT_EQ(info.Program().fortranEntry, c.fortran) << c.name;
  }
}

TEST(EntryFunction, OutsideEveryModuleTheImageEntryPointDecides) {
  for (std::uint32_t entry : {0x85u, 0xF8u}) {
    SampleProgram sample;
    // _main now lies at 0xF0, past both code ranges (0 to 0x80 and 0x80 to 0xC0), so its address
    // leads to no module. The image's entry offset is used instead: 0x85 is inside util.obj, 0xF8
    // is in no module.
    sample.info.modules[0].procedures[0].offset = 0xF0;
    sample.layout.entryOffset = entry;
    DebugInfo info;
    ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
    if (entry == 0x85) {
      EXPECT_EQ(info.FindEntryFunction(), 2u);
    } else {
      EXPECT_EQ(info.FindEntryFunction(), 0u);
      EXPECT_EQ(info.Messages().back(), "Impossible to find the entry point (_mainCRTStartup)");
    }
  }
}

TEST(ReadImage, StringTableLongerThanTheFileLeavesTheStubsUnresolved) {
  SampleProgram sample;
  auto bytes = sample.Build();
  std::uint32_t pe = bytes[0x3C];
  auto get32 = [&](std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
  };
  // The file header holds the symbol table's offset at pe + 12 and its entry count at pe + 16.
  // Entries take 18 bytes each, and the string table follows, beginning with its own 4-byte
  // length.
  std::size_t strings = get32(pe + 12) + 18 * get32(pe + 16);
  // This is the top byte of the little-endian length, so the table now claims over 2 billion
  // bytes. Names such as _ExitProcess@4 are longer than 8 characters and need it; _main is stored
  // inline.
  bytes[strings + 3] = 0x7F;
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(bytes, "x.exe").ok);
  EXPECT_EQ(info.Messages().back(), "Incorrect length of string table");
  LoadedImage memory(bytes, 0x400000, 0x77000000);
  info.ResolveImportThunks([&](std::uint32_t a, std::span<std::uint8_t> out) { return memory.Read(a, out); });
  EXPECT_EQ(info.Imports()[0].thunk, 0u);
  EXPECT_EQ(info.CoffSymbolAddress("_main"), 0x401000u);  // short names still read
}

TEST(ReadDll, KeepsTheExecutableNameOfItsMiscRecord) {
  SampleProgram sample;
  sample.layout.isDll = true;
  sample.layout.miscExeName = "C:\\out\\sample.dll";
  DebugInfo info;
  // Reading a program first gives it modules 1 to 3, so the DLL's modules become 4 to 6.
  std::ignore = info.ReadProgram(SampleProgram().Build(), "x.exe");
  EXPECT_EQ(info.ReadDll(sample.Build(), 0x30000000, "sample.dll"), 3u);
  ASSERT_EQ(info.Dlls().size(), 1u);
  EXPECT_EQ(info.Dlls()[0].exeName, "C:\\out\\sample.dll");
  EXPECT_EQ(info.Dlls()[0].end, 0x30000000u + info.Dlls()[0].sizeOfImage);
  EXPECT_EQ(info.Module(4)->codeStart, 0x30001000u);
  EXPECT_TRUE(info.Module(6)->inDll);
}

TEST(AddDebugInformation, AnImageFromAnotherLinkerGetsDebugInformation) {
  SampleProgram sample;
  dbgwriter::ImageLayout plain = sample.layout;
  plain.withCodeView = false;
  plain.withCoffSymbols = false;
  auto bare = dbgwriter::BuildImage(plain, {}, {});
  ASSERT_TRUE(bare.result.ok);
  auto added = dbgwriter::AddDebugInformation(bare.result.bytes, sample.symbols, sample.info);
  ASSERT_TRUE(added.ok) << added.message;
  DebugInfo info;
  ReadOutcome r = info.ReadProgram(added.bytes, "linked.exe");
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_TRUE(info.HasCodeView());
  EXPECT_EQ(info.ModuleCount(), 3);
  EXPECT_EQ(info.LineOfAddress(0x401094), 6);
  EXPECT_EQ(info.CoffSymbolAddress("_add@8"), 0x401080u);
  EXPECT_EQ(info.Imports().size(), 2u);  // the image's own tables still read
  // The original bytes are kept in front.
  ASSERT_GE(added.bytes.size(), bare.result.bytes.size());
  EXPECT_TRUE(std::equal(bare.result.bytes.begin() + 0x200, bare.result.bytes.end(), added.bytes.begin() + 0x200));
}

TEST(AddDebugInformation, GrowsFullHeadersByOneBlock) {
  // Four sections leave exactly one header's room; moving the PE header 8 bytes on takes it.
  SampleProgram sample;
  dbgwriter::ImageLayout full = sample.layout;
  full.withCoffSymbols = false;
  auto image = dbgwriter::BuildImage(full, {}, {}).result.bytes;
  // The headers end at 0x40 + 24 + 0xE0 + 4 * 40 = 0x1D8, leaving 40 bytes before 0x200. After the
  // shift 32 bytes remain, too few for a 40-byte section header. The ranges overlap with the
  // target higher, so the copy must run from the back.
  std::copy_backward(image.begin() + 0x40, image.begin() + 0x1D8, image.begin() + 0x1E0);
  std::fill(image.begin() + 0x40, image.begin() + 0x48, 0);
  image[0x3C] = 0x48;
  auto added = dbgwriter::AddDebugInformation(image, sample.symbols, sample.info);
  ASSERT_TRUE(added.ok) << added.message;
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(added.bytes, "grown.exe").ok);
  ASSERT_TRUE(info.HasCodeView());
  EXPECT_EQ(info.Program().sections.size(), 5u);
  EXPECT_EQ(info.Program().sections[0].rawPointer, 0x400u);
  EXPECT_EQ(info.LineOfAddress(0x401094), 6);
  EXPECT_EQ(info.Imports().size(), 2u);
  // The sections' bytes moved whole.
  EXPECT_TRUE(std::equal(image.begin() + 0x200, image.end(), added.bytes.begin() + 0x400));
}

TEST(AddDebugInformation, RefusesWhatItCannotExtend) {
  std::vector<std::uint8_t> junk(100, 0);
  EXPECT_FALSE(dbgwriter::AddDebugInformation(junk, {}, {}).ok);
  SampleProgram sample;
  auto image = sample.Build();
  // Something lives behind the section table: it may not be overwritten or moved.
  std::uint32_t pe = image[0x3C];
  std::uint32_t sections = image[pe + 6];
  // The signature and file header take 24 bytes, the optional header 0xE0. Byte 4 past the table
  // falls where the next section header would go.
  std::size_t tableEnd = pe + 24 + 0xE0 + 40 * sections;
  image[tableEnd + 4] = 0xAA;
  auto r = dbgwriter::AddDebugInformation(image, {}, {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "no room for another section header in the image");
}

}  // namespace
}  // namespace vexal::dbginfo
