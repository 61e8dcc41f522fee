// Damaged and hostile input: wrong signatures, records and tables that do not fit, bad module
// numbers, truncated, empty and random files, and every byte of a valid file flipped. The
// reader must report and go on, never read outside the data, and never loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbginfo/pe_image.h"
#include "debugger/dbgwriter/byte_sink.h"
#include "sample_image.h"

namespace vexal::dbginfo {
namespace {

using dbgwriter::ByteSink;
using testing::SampleProgram;

// Hand-made NB09 data, for layouts the writer never produces.
class RawCodeView {
 public:
  // The four zero bytes after the signature hold the place of the directory's offset, which Finish
  // fills in once the data before it is known.
  RawCodeView() {
    s_.Bytes("NB09", 4);
    s_.U32(0);
  }
  // The offset is taken after aligning and before the bytes are written. It counts from the
  // signature, so the first block lies at 8. The kind and module are stored unchecked, which lets
  // a test pass impossible ones.
  void Add(std::uint16_t kind, std::uint16_t module, std::vector<std::uint8_t> bytes) {
    s_.AlignZero(4);
    entries_.push_back({kind, module, static_cast<std::uint32_t>(s_.Size()),
                        static_cast<std::uint32_t>(bytes.size())});
    s_.Bytes(bytes);
  }
  // Call this once, after the last Add: the directory goes behind the blocks and Take hands the
  // bytes over. The header is 16 bytes long and each entry 12, as its first two fields state.
  std::vector<std::uint8_t> Finish() {
    s_.AlignZero(4);
    s_.Patch32(4, static_cast<std::uint32_t>(s_.Size()));
    s_.U16(16);
    s_.U16(12);
    s_.U32(static_cast<std::uint32_t>(entries_.size()));
    s_.U32(0);
    s_.U32(0);
    for (const Entry& e : entries_) {
      s_.U16(e.kind);
      s_.U16(e.module);
      s_.U32(e.offset);
      s_.U32(e.size);
    }
    return s_.Take();
  }

 private:
  struct Entry {
    std::uint16_t kind, module;
    std::uint32_t offset, size;
  };
  ByteSink s_;
  std::vector<Entry> entries_;
};

// The header describes one code range: segment 1, offset 0, with the given size. That places the
// module at the start of the sample's code, 0x401000 once loaded.
std::vector<std::uint8_t> ModuleHeader(const char* name, std::uint32_t size) {
  ByteSink s;
  s.U16(0);
  s.U16(0);
  s.U16(1);
  s.U16(0);
  s.U16(1);
  s.U16(0);
  s.U32(0);
  s.U32(size);
  s.Name(name);
  return s.Take();
}

// A sample image whose NB09 data is replaced by `blob` (which must not be larger).
std::vector<std::uint8_t> WithCodeView(const std::vector<std::uint8_t>& blob) {
  SampleProgram sample;
  auto image = sample.Build();
  ByteView v(image);
  std::string error;
  auto h = ReadPeHeaders(v, error);
  auto dir = ReadDebugDirectory(v, *h);
  EXPECT_EQ(dir.size(), 1u);
  EXPECT_LE(blob.size(), dir[0].sizeOfData);
  // Just the front of the old data is overwritten, and the debug directory keeps its size. What is
  // left behind the blob does no harm to the layout, as the blob's own directory offset leads the
  // reader to the new entries.
  std::copy(blob.begin(), blob.end(), image.begin() + dir[0].pointerToRawData);
  return image;
}

// The whole message must match, so a test also fixes its wording and the file name in it.
bool HasMessage(const DebugInfo& info, std::string_view text) {
  for (const std::string& m : info.Messages())
    if (m == text) return true;
  return false;
}

// An unknown signature does not make the program unreadable: ReadProgram still succeeds, but
// without CodeView data and with a message. The lower-case "nb09" shows that case matters.
TEST(Damage, OnlyTheNb09SignatureIsAccepted) {
  for (const char* sig : {"NB11", "NB08", "RSDS", "nb09"}) {
    SampleProgram sample;
    sample.info.signature = sig;
    DebugInfo info;
    ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
    EXPECT_FALSE(info.HasCodeView()) << sig;
    EXPECT_TRUE(HasMessage(info, "The debug information of x.exe is not in a known format")) << sig;
  }
}

TEST(Damage, FileRecordsHonourTheirSegmentCount) {
  // A source file record with two segments: the name follows both offsets and both ranges.
  ByteSink src;
  src.U16(1);
  src.U16(1);
  // The module header fills 20 bytes: two counts, this offset, one start and end pair, and one
  // segment number with padding. The file record therefore starts at 20.
  src.U32(20);
  src.U32(0);
  src.U32(0x40);
  src.U16(1);
  src.U16(0);
  src.U16(2);           // file record at 20: two segments
  src.U16(0);
  src.U32(56);          // line tables
  src.U32(80);
  src.U32(0);           // ranges
  src.U32(0x20);
  src.U32(0x20);
  src.U32(0x40);
  // With two segments the name lies at 20 + 4 + 2*4 + 2*8 = 48. A reader that assumed one segment
  // would look for it at 36, inside the ranges.
  src.Name("two.c");
  src.AlignZero(4);
  while (src.Size() < 56) src.U8(0);
  // The line table sits at 56, as the file record says: segment 1 with two pairs, the offsets
  // first and then the line numbers.
  src.U16(1);
  src.U16(2);
  src.U32(0x00);
  src.U32(0x10);
  src.U16(7);
  src.U16(8);
  RawCodeView cv;
  cv.Add(0x120, 1, ModuleHeader("two.obj", 0x40));
  cv.Add(0x127, 1, src.Take());
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(WithCodeView(cv.Finish()), "x.exe").ok);
  ASSERT_EQ(info.ModuleCount(), 1);
  EXPECT_EQ(info.Module(1)->sourceFile, "two.c");
  EXPECT_EQ(info.LineOfAddress(0x401012), 8);
  EXPECT_TRUE(info.Messages().empty());
}

TEST(Damage, MissingSourceModulesLeaveAnEmptyTable) {
  RawCodeView cv;
  cv.Add(0x120, 1, ModuleHeader("lonely.obj", 0x40));  // no sstSrcModule at all
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(WithCodeView(cv.Finish()), "x.exe").ok);
  EXPECT_EQ(info.ModuleCount(), 0);
  EXPECT_EQ(info.ModuleOfAddress(0x401000), 0u);
  EXPECT_EQ(info.LineOfAddress(0x401000), 0);
}

TEST(Damage, SourceModuleWithAnImpossibleNumberIsReported) {
  ByteSink src;
  src.U16(1);
  src.U16(0);
  // With no segments the header is just two counts and this offset, 8 bytes, so the file record
  // follows directly.
  src.U32(8);
  src.U16(0);
  src.U16(0);
  src.Name("bad.c");
  RawCodeView cv;
  // Module numbers start at 1, so 0 cannot name one.
  cv.Add(0x127, 0, src.Take());
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(WithCodeView(cv.Finish()), "x.exe").ok);
  EXPECT_TRUE(HasMessage(info, "Incorrect module index 0"));
}

TEST(Damage, SymbolRecordsThatDoNotFitEndTheirBlockWithOneMessage) {
  ByteSink sym;
  sym.U32(1);
  // A data symbol, then a record claiming more bytes than the block holds.
  sym.U16(2 + 8 + 2);
  sym.U16(0x201);
  sym.U32(0);
  sym.U16(2);
  sym.U16(0x74);
  sym.Name("a");
  // A length of 0x7000 runs far past the block, so the reader cannot find a following record and
  // has to stop here.
  sym.U16(0x7000);
  sym.U16(0x201);
  sym.U32(0);
  RawCodeView cv;
  ByteSink src;
  src.U16(1);
  src.U16(0);
  src.U32(8);
  src.U16(0);
  src.U16(0);
  src.Name("s.c");
  cv.Add(0x120, 1, ModuleHeader("s.obj", 0x10));
  cv.Add(0x125, 1, sym.Take());
  cv.Add(0x127, 1, src.Take());
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(WithCodeView(cv.Finish()), "x.exe").ok);
  // The symbol belongs to module 1, so that module is made current before the lookup.
  info.SetCurrentModule(1);
  EXPECT_NE(info.FindSymbol("a"), nullptr);
  ASSERT_EQ(info.Messages().size(), 1u);
  EXPECT_EQ(info.Messages()[0], "Damaged debug information in x.exe: a symbol record of module 1 at 0x12 skipped");
}

// The block holds one procedure and no end record. Following the end field would lead back to the
// block's start, so the reader has to stop by itself and still keep the function, without locals.
TEST(Damage, ProcedureWhoseEndPointsBackwardsStillEnds) {
  ByteSink sym;
  sym.U32(1);
  std::size_t at = sym.Size();
  sym.U16(0);
  sym.U16(0x205);
  sym.U32(0);
  sym.U32(0);  // end: the block's start
  sym.U32(0);
  sym.U32(0x10);
  sym.U32(0);
  sym.U32(0x10);
  sym.U32(0);
  sym.U16(1);
  sym.U16(0);
  sym.U8(0);
  sym.Name("_f");
  // The length is known only after the name is written; it leaves out its own two bytes.
  sym.Patch16(at, static_cast<std::uint32_t>(sym.Size() - at - 2));
  RawCodeView cv;
  ByteSink src;
  src.U16(1);
  src.U16(0);
  src.U32(8);
  src.U16(0);
  src.U16(0);
  src.Name("f.c");
  cv.Add(0x120, 1, ModuleHeader("f.obj", 0x10));
  cv.Add(0x125, 1, sym.Take());
  cv.Add(0x127, 1, src.Take());
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(WithCodeView(cv.Finish()), "x.exe").ok);
  ASSERT_EQ(info.Module(1)->functions.size(), 1u);
  EXPECT_TRUE(info.Module(1)->functions[0].locals.empty());
}

TEST(Damage, LineTableThatDoesNotFitIsSkippedAndTheRestRead) {
  SampleProgram sample;
  auto image = sample.Build();
  // Find main.c's line table (segment 1, 7 pairs) and claim far more pairs.
  bool patched = false;
  // The table is found by its bytes: segment 1, 7 pairs, first offset 0 and second offset 0x10.
  for (std::size_t i = 0; i + 4 <= image.size(); ++i)
    if (image[i] == 1 && image[i + 1] == 0 && image[i + 2] == 7 && image[i + 3] == 0 &&
        image[i + 4] == 0 && image[i + 8] == 0x10) {
      // Setting the high byte of the count turns 7 into 0x4007, or 16391 pairs, far more than the
      // block holds.
      image[i + 3] = 0x40;
      patched = true;
      break;
    }
  ASSERT_TRUE(patched);
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(image, "x.exe").ok);
  EXPECT_TRUE(HasMessage(info, "Damaged debug information in x.exe: the line table of module 1 skipped"));
  // The loss stays within module 1's lines: its two functions remain, and module 2 still answers
  // for 0x401090.
  EXPECT_TRUE(info.Module(1)->lineAddress.empty());
  EXPECT_EQ(info.Module(1)->functions.size(), 2u);
  EXPECT_EQ(info.LineOfAddress(0x401090), 6);
}

// CodeView stores a number below 0x8000 directly in two bytes; larger ones need a leaf that names
// the width of the value after it. All three values here, 0x12345, 0x9000 and 0x10000, take that
// second form, and the names behind them are found only if its length is skipped correctly.
TEST(Damage, LargeSizesAndOffsetsAreNumericLeaves) {
  SampleProgram sample;
  auto big = sample.info.types.AddStructure("big", 0x12345, {{"first", 0x74, 0}, {"far", 0x74, 0x9000}});
  auto huge = sample.info.types.AddArray(0x20, 0x10000, "huge");
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
  const DbgTypes& t = info.ProgramTypes();
  EXPECT_EQ(t.SizeOf(big), 0x12345u);
  EXPECT_EQ(t.NamedAggregate("big"), big);
  EXPECT_EQ(t.FindMember(big, "far")->offset, 0x9000);
  EXPECT_EQ(t.SizeOf(huge), 0x10000u);
  EXPECT_EQ(t.NamedAggregate("huge"), huge);
}

TEST(Damage, DamagedTypeRecordsGiveNoAnswerRatherThanGarbage) {
  SampleProgram sample;
  const std::uint8_t shortStruct[] = {0x05, 0x00, 0x01};            // leaf and one byte
  // An array record whose size is given by a leaf with no value after it; the size comes back as
  // 0.
  const std::uint8_t badLeaf[] = {0x03, 0x00, 0x74, 0x00, 0x74, 0x00, 0x07, 0x80};  // leaf 0x8007
  auto a = sample.info.types.AddRaw(shortStruct);
  auto b = sample.info.types.AddRaw(badLeaf);
  DebugInfo info;
  ASSERT_TRUE(info.ReadProgram(sample.Build(), "x.exe").ok);
  const DbgTypes& t = info.ProgramTypes();
  EXPECT_EQ(t.SizeOf(a), 0u);
  EXPECT_EQ(t.SizeOf(b), 0u);
  EXPECT_EQ(t.Describe(a), "unknown type");
  EXPECT_FALSE(t.FindMember(a, "x").has_value());
}

// Reads a file and asks every kind of question; the point is to get through without a fault.
void ReadAndQuery(std::span<const std::uint8_t> bytes) {
  DebugInfo info;
  // The outcome is dropped on purpose, as the queries must also hold up after a refused or partial
  // read.
  std::ignore = info.ReadProgram(bytes, "x.exe");
  // The same bytes are merged again as a DLL, so damaged input also passes through the renumbering
  // of modules.
  info.ReadDll(bytes, 0x20000000, "x.dll");
  // The callback claims success and fills the buffer with 0xFF, standing in for a process whose
  // memory can be read but holds nothing useful.
  info.ResolveImportThunks([](std::uint32_t, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), 0xFF);
    return true;
  });
  info.FindEntryFunction();
  // An odd step of 0x11 visits 16 addresses at differing alignments, some past the end of the
  // sample's code.
  for (std::uint32_t a = 0x401000; a < 0x401100; a += 0x11) {
    std::uint32_t m = info.ModuleOfAddress(a);
    info.LineOfAddress(a);
    if (DbgFunction* f = info.FunctionOfAddress(m, a)) info.BuildLineSlice(*f);
    info.PseudoFunction(a);
    info.FunctionNameAtOrAfter(a);
  }
  for (int n = 1; n <= info.ModuleCount(); ++n) {
    info.NearestLineWithCode(n, 12);
    for (DbgLocal l : info.Module(n)->functions.empty() ? std::vector<DbgLocal>{}
                                                        : info.Module(n)->functions[0].locals)
      info.TypesOf(n).Describe(l.type);
  }
  const DbgTypes& t = info.ProgramTypes();
  // Type indexes start at 0x1000; the extra 2 also asks for two just past the last record.
  for (std::uint32_t i = 0x1000; i < 0x1000 + t.Count() + 2; ++i) {
    t.SizeOf(i);
    t.Describe(i);
    t.FindMember(i, "x");
  }
  t.NamedAggregate("node");
  info.FindSymbol("total");
  info.FindFunction("main");
  info.CoffSymbolAddress("_main");
  info.ModuleOfSourceFile("main.c");
}

TEST(Damage, EmptyTruncatedAndRandomFilesAreRefusedOrReadInPart) {
  DebugInfo info;
  ReadOutcome r = info.ReadProgram({}, "empty.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Unrecognized file format");
  SampleProgram sample;
  auto image = sample.Build();
  // Prefixes are taken 13 bytes apart, starting with the empty one, so the cuts fall at varying
  // places within records.
  for (std::size_t n = 0; n < image.size(); n += 13) ReadAndQuery(std::span(image).first(n));
  // The fixed seed makes a failing file come up again on the next run.
  std::mt19937 random(7);
  for (int k = 0; k < 50; ++k) {
    // At least two bytes are needed, since odd rounds write the DOS signature into the first two.
    std::vector<std::uint8_t> junk(2 + random() % 4096);
    for (auto& b : junk) b = static_cast<std::uint8_t>(random());
    if (k % 2) {
      junk[0] = 'M';
      junk[1] = 'Z';
    }
    ReadAndQuery(junk);
  }
}

TEST(Damage, EveryByteOfAValidFileFlipped) {
  SampleProgram sample;
  auto image = sample.Build();
  for (std::size_t i = 0; i < image.size(); ++i) {
    std::uint8_t keep = image[i];
    // Odd offsets have all bits inverted, even ones just the top bit, which moves sizes and
    // offsets by large amounts either way.
    image[i] = static_cast<std::uint8_t>(keep ^ (i % 2 ? 0xFF : 0x80));
    ReadAndQuery(image);
    // The byte is put back so that each round tests a single damaged byte.
    image[i] = keep;
  }
}

#ifdef VEXAL_FUZZ_SEEDS
// Leaves the writer's fixtures where the fuzz target starts from.
TEST(Damage, WritesTheFixturesAsFuzzSeeds) {
  std::filesystem::path dir = VEXAL_FUZZ_SEEDS;
  std::filesystem::create_directories(dir);
  SampleProgram sample;
  SampleProgram inDebug;
  inDebug.layout.debugDirectoryInDebugSection = true;
  SampleProgram coffOnly;
  coffOnly.layout.withCodeView = false;
  const std::pair<const char*, std::vector<std::uint8_t>> seeds[] = {
      {"sample.exe", sample.Build()}, {"debug-section.exe", inDebug.Build()},
      {"coff-only.exe", coffOnly.Build()}};
  for (const auto& [name, bytes] : seeds) {
    // Binary mode keeps line-feed bytes in the image from being expanded on Windows.
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << name;
  }
}
#endif

}  // namespace
}  // namespace vexal::dbginfo
