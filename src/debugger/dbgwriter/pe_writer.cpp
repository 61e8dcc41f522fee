// Lays out PE32 images: BuildImage makes a complete small image (headers, ".text", ".data",
// optional ".idata", the debug directory with the NB09 data, COFF symbols at the end);
// AddDebugInformation appends a ".debug" section and a COFF symbol table to an existing image.
#include <algorithm>
#include <cstring>

#include "debugger/dbgwriter/byte_sink.h"
#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::dbgwriter {

namespace {

constexpr std::uint32_t kFileAlign = 0x200, kSectionAlign = 0x1000;
constexpr std::uint32_t kPeOffset = 0x40;
constexpr std::uint32_t kOptionalHeaderSize = 0xE0;
constexpr std::uint32_t kCode = 0x60000020, kData = 0xC0000040, kReadOnly = 0x40000040,
                        kDiscardable = 0x42000040;
constexpr std::uint32_t kDebugEntrySize = 28;

// Rounds up to the next multiple by division, so the step need not be a power of two, only
// non-zero. Align(0x201, 0x200) gives 0x400, while 0 and exact multiples stay as they are.
std::uint32_t Align(std::uint32_t v, std::uint32_t a) { return (v + a - 1) / a * a; }

// A section passes through three states in BuildImage: first its size is known, then rva and
// fileOffset are assigned, then bytes that contain addresses are filled in. What virtualSize has
// beyond the bytes takes no room in the file and reads as zero once loaded.
struct Section {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::uint32_t virtualSize = 0;  // at least bytes.size()
  std::uint32_t characteristics = 0;
  std::uint32_t rva = 0;
  std::uint32_t fileOffset = 0;
};

// Stores the low 16 bits in little-endian order and drops the rest, which Put32 relies on for its
// lower half. The vector must already reach past the written bytes, since nothing here grows it.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}
// Neither reader checks bounds, so callers must first prove that the whole field lies inside the
// span.
std::uint32_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

// The COFF header counts table records, not names, and auxiliary records take up entries of their
// own. A symbol with auxCount 2 therefore adds 3.
std::uint32_t SymbolCount(const std::vector<CoffSymbol>& symbols) {
  std::uint32_t n = 0;
  for (const CoffSymbol& s : symbols) n += 1 + s.auxCount;
  return n;
}

// The debug directory entry of the NB09 data.
void DebugEntry(ByteSink& s, std::uint32_t size, std::uint32_t rva, std::uint32_t fileOffset) {
  s.U32(0);  // characteristics
  s.U32(0);  // time stamp
  s.U16(0);
  s.U16(0);
  s.U32(2);  // CodeView
  s.U32(size);
  s.U32(rva);
  s.U32(fileOffset);
}

// Offsets are relative to the start of .idata, so the plan can be made before the section has an
// address.
struct ImportPlan {
  std::uint32_t size = 0;
  std::vector<std::uint32_t> slotOffsets;  // per function, in order, within .idata
  std::uint32_t descriptorsSize = 0;
  std::uint32_t iatOffset = 0, iatSize = 0;
};

// .idata: descriptors, lookup tables, address tables, hint/name entries, DLL names.
ImportPlan PlanImports(const std::vector<ImportedDll>& imports) {
  // For two DLLs with 2 and 1 functions, the descriptors take 60 bytes and each table group 20, so
  // the address tables start at 80. The slots are 80 and 84 for the first DLL and 92 for the
  // second, because 88 holds the first table's terminator.
  ImportPlan p;
  std::uint32_t functions = 0;
  for (const ImportedDll& d : imports) functions += static_cast<std::uint32_t>(d.functions.size());
  std::uint32_t tables = static_cast<std::uint32_t>(functions + imports.size()) * 4;
  // The extra descriptor stays all zero and ends the list.
  p.descriptorsSize = static_cast<std::uint32_t>(imports.size() + 1) * 20;
  p.iatOffset = p.descriptorsSize + tables;
  p.iatSize = tables;
  std::uint32_t at = p.iatOffset;
  for (const ImportedDll& d : imports) {
    for (std::size_t i = 0; i < d.functions.size(); ++i) p.slotOffsets.push_back(at + 4 * i);
    at += static_cast<std::uint32_t>(d.functions.size() + 1) * 4;
  }
  return p;
}

std::vector<std::uint8_t> ImportBytes(const std::vector<ImportedDll>& imports,
                                      const ImportPlan& plan, std::uint32_t rva) {
  // Names are gathered apart from the tables and appended last, so their addresses are namesAt
  // plus the current size of this sink. The length of the result does not depend on rva, which
  // lets BuildImage call this once for the size and again for the real contents.
  ByteSink names;
  std::uint32_t namesAt = plan.iatOffset + plan.iatSize;
  // Zero filling supplies the closing descriptor and the zero entry that ends each lookup and
  // address table; the loop only steps over them.
  std::vector<std::uint8_t> b(namesAt, 0);
  std::uint32_t lookup = plan.descriptorsSize, iat = plan.iatOffset;
  for (std::size_t k = 0; k < imports.size(); ++k) {
    const ImportedDll& d = imports[k];
    std::size_t desc = k * 20;
    Put32(b, desc + 0, rva + lookup);
    Put32(b, desc + 16, rva + iat);
    for (const std::string& f : d.functions) {
      // Hint/name entries must start at even addresses. Aligning within the sink is enough because
      // namesAt is a multiple of 4.
      names.AlignZero(2);
      std::uint32_t hint = rva + namesAt + static_cast<std::uint32_t>(names.Size());
      names.U16(0);
      names.Bytes(f.data(), f.size());
      names.U8(0);
      // Both tables start out identical. The loader overwrites the address table with resolved
      // addresses, while the lookup table keeps the names.
      Put32(b, lookup, hint);
      Put32(b, iat, hint);
      lookup += 4;
      iat += 4;
    }
    // Steps over this DLL's terminators. Without it the next DLL's entries would run on from this
    // one and the planned slot offsets would no longer match.
    lookup += 4;
    iat += 4;
    Put32(b, desc + 12, rva + namesAt + static_cast<std::uint32_t>(names.Size()));
    names.Bytes(d.dll.data(), d.dll.size());
    names.U8(0);
  }
  b.insert(b.end(), names.Data().begin(), names.Data().end());
  return b;
}

// Headers for the sections (their rva and fileOffset already set) and the file around them.
std::vector<std::uint8_t> Assemble(const std::vector<Section>& sections, std::uint32_t imageBase,
                                   std::uint32_t entryRva, bool isDll,
                                   std::uint32_t importRva, std::uint32_t importSize,
                                   std::uint32_t debugRva, std::uint32_t debugSize,
                                   const std::vector<CoffSymbol>& symbols, bool withSymbols,
                                   std::uint32_t headersSize) {
  // The file part ends after the last padded section, or after the headers if no section has
  // bytes. The buffer gets this size at once, so the header writes and section copies below stay
  // within it.
  std::uint32_t end = headersSize;
  std::uint32_t imageEnd = kSectionAlign;
  for (const Section& s : sections) {
    end = std::max(end, s.fileOffset + Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign));
    // An empty section still counts as one byte and so takes a full page, in step with how
    // BuildImage hands out addresses.
    imageEnd = std::max(imageEnd, Align(s.rva + std::max<std::uint32_t>(s.virtualSize, 1), kSectionAlign));
  }
  std::vector<std::uint8_t> coff = withSymbols ? EncodeCoffSymbols(symbols)
                                               : std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> b(end, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, kPeOffset);
  std::size_t pe = kPeOffset;
  std::memcpy(&b[pe], "PE\0\0", 4);
  std::size_t fh = pe + 4;
  Put16(b, fh + 0, 0x14C);
  Put16(b, fh + 2, static_cast<std::uint32_t>(sections.size()));
  // The symbol table begins exactly at the end of the padded sections, so the encoded symbols must
  // be appended before anything else is added to the buffer.
  Put32(b, fh + 8, withSymbols ? end : 0);
  Put32(b, fh + 12, withSymbols ? SymbolCount(symbols) : 0);
  Put16(b, fh + 16, kOptionalHeaderSize);
  // The two values differ only in 0x2000, the flag that marks a DLL.
  Put16(b, fh + 18, isDll ? 0x210E : 0x010E);
  std::size_t oh = fh + 20;
  std::uint32_t codeSize = 0, initSize = 0, uninitSize = 0, codeBase = 0, dataBase = 0;
  for (const Section& s : sections) {
    if (s.name == ".text") { codeSize = Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign); codeBase = s.rva; }
    if (s.name == ".data") {
      dataBase = s.rva;
      initSize += Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign);
      // Only the tail without file bytes counts as uninitialized. The subtraction needs
      // virtualSize to be at least bytes.size(), which BuildImage ensures before it calls
      // Assemble.
      uninitSize += s.virtualSize - static_cast<std::uint32_t>(s.bytes.size());
    } else if (s.name != ".text") {
      initSize += Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign);
    }
  }
  Put16(b, oh + 0, 0x10B);
  Put32(b, oh + 4, codeSize);
  Put32(b, oh + 8, initSize);
  Put32(b, oh + 12, uninitSize);
  Put32(b, oh + 16, entryRva);
  Put32(b, oh + 20, codeBase);
  Put32(b, oh + 24, dataBase);
  Put32(b, oh + 28, imageBase);
  Put32(b, oh + 32, kSectionAlign);
  Put32(b, oh + 36, kFileAlign);
  Put16(b, oh + 40, 4);   // operating system version
  Put16(b, oh + 48, 4);   // subsystem version
  Put32(b, oh + 56, imageEnd);
  Put32(b, oh + 60, headersSize);
  Put16(b, oh + 68, 3);   // console
  Put32(b, oh + 72, 0x100000);
  Put32(b, oh + 76, 0x1000);
  Put32(b, oh + 80, 0x100000);
  Put32(b, oh + 84, 0x1000);
  // Sixteen directories of 8 bytes after the 96 fixed bytes make 224, which is
  // kOptionalHeaderSize. Changing the count means changing that constant too.
  Put32(b, oh + 92, 16);
  // Each directory is an address and a size. Imports are entry 1, hence +8, and debug data is
  // entry 6, hence +48.
  std::size_t dd = oh + 96;
  Put32(b, dd + 8, importRva);
  Put32(b, dd + 12, importSize);
  Put32(b, dd + 48, debugRva);
  Put32(b, dd + 52, debugSize);
  std::size_t sh = oh + kOptionalHeaderSize;
  for (const Section& s : sections) {
    // The name field is 8 bytes and needs no terminator when full; shorter names keep the zeros
    // already there.
    std::memcpy(&b[sh], s.name.data(), std::min<std::size_t>(8, s.name.size()));
    Put32(b, sh + 8, std::max<std::uint32_t>(s.virtualSize, static_cast<std::uint32_t>(s.bytes.size())));
    Put32(b, sh + 12, s.rva);
    // A section without bytes, such as .data holding nothing but bss, gets a zero raw size and
    // zero file pointer, so the loader only reserves memory for it.
    Put32(b, sh + 16, s.bytes.empty() ? 0 : Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign));
    Put32(b, sh + 20, s.bytes.empty() ? 0 : s.fileOffset);
    Put32(b, sh + 36, s.characteristics);
    std::copy(s.bytes.begin(), s.bytes.end(), b.begin() + s.fileOffset);
    sh += 40;
  }
  b.insert(b.end(), coff.begin(), coff.end());
  return b;
}

}  // namespace

std::uint32_t ImportStubOffset(const ImageLayout& layout, std::size_t k) {
  // Stubs start at the first 4-byte boundary after the code, 8 bytes apart: with 5 bytes of code,
  // stub 0 is at 8 and stub 1 at 16. Passing the number of functions as k gives the end of the
  // stub area.
  return Align(static_cast<std::uint32_t>(layout.code.size()), 4) + static_cast<std::uint32_t>(k) * 8;
}

BuiltImage BuildImage(const ImageLayout& layout, const std::vector<CoffSymbol>& symbols,
                      const CodeViewInfo& info) {
  BuiltImage out;
  std::vector<Section> sections;
  std::size_t functions = 0;
  for (const ImportedDll& d : layout.imports) functions += d.functions.size();

  Section text{".text", layout.code, 0, kCode};
  // The filler is the one-byte no-op. It covers the gap before the first stub and the two bytes
  // left after each 6-byte jump.
  if (functions) text.bytes.resize(ImportStubOffset(layout, functions), 0x90);
  // An image without code still gets a single return instruction, so .text is never empty.
  if (text.bytes.empty()) text.bytes.push_back(0xC3);
  text.virtualSize = static_cast<std::uint32_t>(text.bytes.size());
  sections.push_back(text);
  Section data{".data", layout.data, static_cast<std::uint32_t>(layout.data.size()) + layout.bssSize, kData};
  sections.push_back(data);

  ImportPlan imports;
  // Index 0 means that the section is absent. This works because .text and .data are always pushed
  // first, so an optional section has index 2 or more.
  std::size_t importIndex = 0, debugIndex = 0;
  if (!layout.imports.empty()) {
    imports = PlanImports(layout.imports);
    importIndex = sections.size();
    sections.push_back({".idata", {}, 0, kData});
  }
  std::vector<std::uint8_t> cv;
  if (layout.withCodeView) {
    cv = EncodeCodeView(info);
    debugIndex = sections.size();
    sections.push_back({layout.debugDirectoryInDebugSection ? ".debug" : ".rdata", {}, 0,
                        layout.debugDirectoryInDebugSection ? kDiscardable : kReadOnly});
  }
  // Sizes first, then places, then the contents that name places.
  if (importIndex) {
    // Address 0 is good enough here, since only the size of the result is used.
    std::vector<std::uint8_t> probe = ImportBytes(layout.imports, imports, 0);
    sections[importIndex].bytes.assign(probe.size(), 0);
  }
  // The debug section: directory entries, padded to 32 bytes, the NB09 data, the misc record.
  std::uint32_t entries = layout.miscExeName.empty() ? 1 : 2;
  // One 28-byte entry is padded to 32 bytes and two to 64.
  std::uint32_t directorySize = Align(entries * kDebugEntrySize, 32);
  // With two entries and 10 bytes of CodeView data, the misc record starts at 64 + 10 rounded up
  // to 76.
  std::uint32_t miscAt = Align(directorySize + static_cast<std::uint32_t>(cv.size()), 4);
  // Twelve bytes of fixed fields, the name and its terminating zero, rounded up: a 5-character
  // name gives 18, stored as 20.
  std::uint32_t miscSize = Align(12 + static_cast<std::uint32_t>(layout.miscExeName.size()) + 1, 4);
  if (debugIndex)
    sections[debugIndex].bytes.assign(entries == 1 ? directorySize + cv.size() : miscAt + miscSize, 0);
  std::uint32_t headers = Align(kPeOffset + 24 + kOptionalHeaderSize +
                                40 * static_cast<std::uint32_t>(sections.size()), kFileAlign);
  std::uint32_t rva = kSectionAlign, file = headers;
  // Memory and file positions advance separately. A .text of one byte moves rva from 0x1000 to
  // 0x2000 but file only from 0x200 to 0x400; an empty section uses up a page and no file space.
  // Sizes must be final here, because later sections are placed by them.
  for (Section& s : sections) {
    s.virtualSize = std::max(s.virtualSize, static_cast<std::uint32_t>(s.bytes.size()));
    s.rva = rva;
    s.fileOffset = file;
    rva += Align(std::max<std::uint32_t>(s.virtualSize, 1), kSectionAlign);
    file += Align(static_cast<std::uint32_t>(s.bytes.size()), kFileAlign);
  }
  std::uint32_t importRva = 0, importSize = 0, debugRva = 0, debugSize = 0;
  if (importIndex) {
    Section& s = sections[importIndex];
    // Replaces the zeros with the same number of bytes, so the places assigned above still hold.
    s.bytes = ImportBytes(layout.imports, imports, s.rva);
    importRva = s.rva;
    importSize = imports.descriptorsSize;
    // k runs over the functions of all DLLs in order, the same numbering that slotOffsets and
    // ImportStubOffset use.
    for (std::size_t k = 0; k < functions; ++k) {
      std::uint32_t at = ImportStubOffset(layout, k);
      // The indirect jump (FF 25) takes an absolute address in 32-bit code, so the image base is
      // part of the operand.
      std::uint32_t slot = layout.imageBase + s.rva + imports.slotOffsets[k];
      sections[0].bytes[at] = 0xFF;
      sections[0].bytes[at + 1] = 0x25;
      Put32(sections[0].bytes, at + 2, slot);
      out.stubOffsets.push_back(at);
    }
  }
  if (debugIndex) {
    Section& s = sections[debugIndex];
    ByteSink d;
    DebugEntry(d, static_cast<std::uint32_t>(cv.size()), s.rva + directorySize,
               s.fileOffset + directorySize);
    if (entries == 2) {
      DebugEntry(d, miscSize, s.rva + miscAt, s.fileOffset + miscAt);
      // The type field is 12 bytes into an entry. DebugEntry always writes CodeView there, so the
      // second entry is corrected afterwards.
      d.Patch32(kDebugEntrySize + 12, 4);  // misc
    }
    d.Zeros(directorySize - entries * kDebugEntrySize);
    d.Bytes(cv);
    if (entries == 2) {
      d.AlignZero(4);
      d.U32(1);  // executable name
      d.U32(miscSize);
      d.U32(0);  // not Unicode
      d.Bytes(layout.miscExeName.data(), layout.miscExeName.size());
      d.U8(0);
      d.AlignZero(4);
    }
    // The content written here must be as long as the space reserved earlier; both follow from
    // directorySize, miscAt and miscSize.
    s.bytes = d.Take();
    debugRva = s.rva;
    debugSize = entries * kDebugEntrySize;
  }
  out.textAddress = sections[0].rva;
  out.dataAddress = sections[1].rva;
  out.result.bytes = Assemble(sections, layout.imageBase, sections[0].rva + layout.entryOffset,
                              layout.isDll, importRva, importSize, debugRva, debugSize, symbols,
                              layout.withCoffSymbols, headers);
  out.result.ok = true;
  return out;
}

WriteResult AddDebugInformation(std::span<const std::uint8_t> image,
                                const std::vector<CoffSymbol>& symbols,
                                const CodeViewInfo& info) {
  WriteResult r;
  auto fail = [&](const char* why) {
    r.message = why;
    return r;
  };
  if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') return fail("not an executable image");
  std::uint32_t pe = Get32(image, 0x3C);
  // pe is compared first so that the subtraction cannot wrap. The 176 bytes cover the signature
  // and file header (24), the fixed optional header (96) and seven directories (56), the last
  // being the debug entry.
  if (pe > image.size() || image.size() - pe < 24 + 96 + 8 * 7)
    return fail("the image's headers are cut short");
  if (std::memcmp(&image[pe], "PE\0\0", 4) != 0) return fail("not a PE image");
  std::size_t fh = pe + 4, oh = fh + 20;
  if (Get16(image, oh) != 0x10B) return fail("not a 32-bit PE image");
  std::uint32_t sectionCount = Get16(image, fh + 2);
  std::uint32_t optionalSize = Get16(image, fh + 16);
  if (optionalSize < 96 + 8 * 7 || Get32(image, oh + 92) < 7)
    return fail("the image has no debug directory slot");
  std::uint32_t sectionAlign = Get32(image, oh + 32), fileAlign = Get32(image, oh + 36);
  std::uint32_t headersSize = Get32(image, oh + 60);
  if (sectionAlign == 0 || fileAlign == 0) return fail("the image's alignment is zero");
  std::size_t table = oh + optionalSize;
  std::size_t tableEnd = table + 40ull * sectionCount;
  if (tableEnd > image.size() || headersSize > image.size())
    return fail("the image's section table is cut short");
  // Starting the minimums at the highest value lets a section-less image pass the later
  // comparisons, and sections without file bytes do not lower firstRaw.
  std::uint32_t firstRaw = 0xFFFFFFFFu, firstVirtual = 0xFFFFFFFFu, virtualEnd = 0;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    std::size_t sh = table + 40 * i;
    std::uint32_t vsize = Get32(image, sh + 8), va = Get32(image, sh + 12);
    std::uint32_t rawSize = Get32(image, sh + 16), raw = Get32(image, sh + 20);
    if (rawSize && raw) firstRaw = std::min(firstRaw, raw);
    firstVirtual = std::min(firstVirtual, va);
    // Takes the larger size because a section's virtual size may be zero or smaller than its raw
    // data; the new section must lie beyond both.
    virtualEnd = std::max(virtualEnd, va + std::max(vsize, rawSize));
  }
  auto zeros = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
      if (image[i] != 0) return false;
    return true;
  };
  std::vector<std::uint8_t> b(image.begin(), image.end());
  // The order of the tests matters: the first keeps the 40 bytes inside the headers, and so inside
  // the image, before zeros reads them. Non-zero bytes there mean the space is in use.
  bool room = tableEnd + 40 <= headersSize && tableEnd + 40 <= firstRaw && zeros(tableEnd, tableEnd + 40);
  if (!room) {
    // Grow the headers by one file-alignment block and move every section's bytes behind them.
    // Only when the space after the table is free and the headers still end before the first
    // section in memory.
    bool canGrow = tableEnd <= headersSize && zeros(tableEnd, headersSize) &&
                   firstRaw >= headersSize && headersSize + fileAlign <= firstVirtual &&
                   !(optionalSize >= 96 + 8 * 12 && Get32(image, oh + 92) >= 12 &&
                     Get32(image, oh + 96 + 8 * 11) != 0);  // no bound imports in the headers
    if (!canGrow) return fail("no room for another section header in the image");
    // With headers of 0x400 bytes and an alignment of 0x200, the block goes in at 0x400 and data
    // that was at 0x400 moves to 0x600. Addresses in memory do not change; only file offsets have
    // to be corrected.
    b.insert(b.begin() + headersSize, fileAlign, 0);
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
      std::size_t sh = table + 40 * i;
      // Sections without file data have pointer 0, fall below headersSize and stay untouched.
      // headersSize must keep its old value until these comparisons are done.
      if (Get32(b, sh + 20) >= headersSize) Put32(b, sh + 20, Get32(b, sh + 20) + fileAlign);
    }
    if (Get32(b, fh + 8) >= headersSize) Put32(b, fh + 8, Get32(b, fh + 8) + fileAlign);
    if (Get32(b, oh + 96 + 8 * 4) >= headersSize)  // the certificate table is a file offset
      Put32(b, oh + 96 + 8 * 4, Get32(b, oh + 96 + 8 * 4) + fileAlign);
    headersSize += fileAlign;
    Put32(b, oh + 60, headersSize);
  }

  std::vector<std::uint8_t> cv = EncodeCodeView(info);
  // The new section takes the first aligned address after all existing ones, so nothing already
  // loaded moves.
  std::uint32_t rva = Align(virtualEnd, sectionAlign);
  std::uint32_t fileOffset = Align(static_cast<std::uint32_t>(b.size()), fileAlign);
  ByteSink content;
  // The CodeView data starts 32 bytes in, after the 28-byte entry and 4 bytes of padding.
  DebugEntry(content, static_cast<std::uint32_t>(cv.size()), rva + 32, fileOffset + 32);
  content.Zeros(32 - kDebugEntrySize);
  content.Bytes(cv);
  std::uint32_t virtualSize = static_cast<std::uint32_t>(content.Size());
  std::uint32_t rawSize = Align(virtualSize, fileAlign);

  // Everything already in the file, including data after its last section, stays in front of the
  // new section.
  b.resize(fileOffset, 0);
  b.insert(b.end(), content.Data().begin(), content.Data().end());
  b.resize(fileOffset + rawSize, 0);
  std::uint32_t symbolsAt = static_cast<std::uint32_t>(b.size());
  std::vector<std::uint8_t> coff = EncodeCoffSymbols(symbols);
  b.insert(b.end(), coff.begin(), coff.end());

  // The header fills the 40 bytes found free or gained by growing the headers; fields not written
  // here keep their zeros.
  std::memcpy(&b[tableEnd], ".debug\0\0", 8);
  Put32(b, tableEnd + 8, virtualSize);
  Put32(b, tableEnd + 12, rva);
  Put32(b, tableEnd + 16, rawSize);
  Put32(b, tableEnd + 20, fileOffset);
  Put32(b, tableEnd + 36, kDiscardable);
  Put16(b, fh + 2, sectionCount + 1);
  // The header now names the new symbol table. An earlier table's bytes stay in the file but are
  // no longer referenced.
  Put32(b, fh + 8, symbolsAt);
  Put32(b, fh + 12, SymbolCount(symbols));
  Put32(b, oh + 8, Get32(b, oh + 8) + rawSize);
  Put32(b, oh + 56, Align(rva + virtualSize, sectionAlign));
  Put32(b, oh + 64, 0);  // checksum: no longer valid
  // Takes over the debug directory slot with a single entry, so a directory the image had before
  // is no longer reachable through the header.
  Put32(b, oh + 96 + 48, rva);
  Put32(b, oh + 96 + 52, kDebugEntrySize);
  r.ok = true;
  r.bytes = std::move(b);
  return r;
}

}  // namespace vexal::dbgwriter
