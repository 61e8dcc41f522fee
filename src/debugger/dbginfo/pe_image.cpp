// PE header, section table, COFF symbols, imports and debug directory of a mapped image.
#include "debugger/dbginfo/pe_image.h"

#include <algorithm>
#include <cctype>

namespace vexal::dbginfo {

namespace {

// Turns the raw bytes of a 32-bit PE file into header fields, sections, COFF symbols, imports and
// debug directory entries. ReadPeHeaders must succeed first, since the other readers take their
// positions and counts from its result. Positions given as RVAs are mapped to file offsets through
// the section table. Damage beyond the basic headers does not fail the read: each reader keeps
// what fits and leaves out the rest.
constexpr std::uint32_t kSymbolSize = 18, kDescriptorSize = 20, kDebugEntrySize = 28;

// Section names fill at most eight bytes in the header, so only the first eight characters count,
// and case is ignored.
bool SameSectionName(std::string_view a, std::string_view b) {
  a = a.substr(0, std::min<std::size_t>(8, a.size()));
  b = b.substr(0, std::min<std::size_t>(8, b.size()));
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A name field of eight bytes, padded with NULs when shorter (section names, short symbol names).
// The caller has checked that the eight bytes are there.
std::string ShortName(const ByteView& bytes, std::size_t at) {
  auto raw = bytes.Span().subspan(at, 8);
  std::size_t len = 0;
  while (len < 8 && raw[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(raw.data()), len);
}

// Measures by the raw size, since only bytes stored in the file have an offset. Comparing the
// difference, after the lower bound has been checked, avoids an overflow in address plus size.
bool HoldsRva(const Section& s, std::uint32_t rva) {
  return rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize;
}

}  // namespace

// Fills error only when it returns nothing. A section table that is cut short is still a success,
// marked by sectionsCut.
std::optional<PeHeaders> ReadPeHeaders(const ByteView& file, std::string& error) {
  auto unrecognised = [&error] {
    error = "Unrecognized file format";
    return std::nullopt;
  };
  // A file too short for the read yields an empty optional, which also compares unequal, so no
  // separate length test is needed.
  if (file.U16(0) != std::optional<std::uint16_t>(0x5A4D)) return unrecognised();
  PeHeaders h;
  auto pe = file.U32(0x3C);
  // 24 bytes are the signature and file header, and 96 are the fixed part of a PE32 optional
  // header. With them known to be present, the fixed fields below can use the reads that fall back
  // to 0.
  if (!pe || file.U32(*pe) != std::optional<std::uint32_t>(0x00004550) || !file.Has(*pe, 24 + 96))
    return unrecognised();
  h.peOffset = *pe;
  std::size_t fh = *pe + 4, oh = fh + 20;
  std::uint32_t sectionCount = file.U16Or0(fh + 2);
  h.symbolTable = file.U32Or0(fh + 8);
  h.symbolCount = file.U32Or0(fh + 12);
  std::uint32_t optionalSize = file.U16Or0(fh + 16);
  // 0x10B marks a PE32 header; the 64-bit form has another magic and a different layout, so it is
  // refused.
  if (file.U16Or0(oh) != 0x10B) return unrecognised();
  h.sizeOfCode = file.U32Or0(oh + 4);
  h.sizeOfInitializedData = file.U32Or0(oh + 8);
  h.sizeOfUninitializedData = file.U32Or0(oh + 12);
  h.entryPoint = file.U32Or0(oh + 16);
  h.baseOfCode = file.U32Or0(oh + 20);
  h.baseOfData = file.U32Or0(oh + 24);
  h.preferredBase = file.U32Or0(oh + 28);
  h.sizeOfImage = file.U32Or0(oh + 56);
  std::uint32_t directories = file.U32Or0(oh + 92);
  auto directory = [&](std::uint32_t i, std::uint32_t& rva, std::uint32_t& size) {
    std::size_t at = oh + 96 + 8 * i;
    // An entry must lie within the declared directory count, within the optional header and within
    // the file. Otherwise the RVA and size keep their initial values.
    if (i < directories && at + 8 <= oh + optionalSize && file.Has(at, 8)) {
      rva = file.U32Or0(at);
      size = file.U32Or0(at + 4);
    }
  };
  // In the PE format directory 1 is the import table and directory 6 the debug directory.
  directory(1, h.importRva, h.importSize);
  directory(6, h.debugRva, h.debugSize);
  // The sections follow the optional header at its declared size, which may differ from the fixed
  // part plus the directories.
  std::size_t table = oh + optionalSize;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    std::size_t sh = table + 40ull * i;
    if (!file.Has(sh, 40)) {
      h.sectionsCut = true;
      break;
    }
    Section s;
    s.name = ShortName(file, sh);
    s.virtualSize = file.U32Or0(sh + 8);
    s.virtualAddress = file.U32Or0(sh + 12);
    s.rawSize = file.U32Or0(sh + 16);
    s.rawPointer = file.U32Or0(sh + 20);
    h.sections.push_back(std::move(s));
  }
  return h;
}

const Section* FindSection(const std::vector<Section>& sections, std::string_view name) {
  for (const Section& s : sections)
    if (SameSectionName(s.name, name)) return &s;
  return nullptr;
}

// With a section at RVA 0x2000 whose raw data starts at 0x600, RVA 0x2010 gives offset 0x610. The
// first section that holds the RVA decides, even if its offset turns out to lie past the end of
// the file.
std::optional<std::uint32_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva,
                                         std::size_t fileSize) {
  for (const Section& s : sections) {
    if (HoldsRva(s, rva)) {
      // Added in 64 bits so that a huge raw pointer cannot wrap round to a small, plausible
      // offset.
      std::uint64_t off = static_cast<std::uint64_t>(s.rawPointer) + (rva - s.virtualAddress);
      if (off < fileSize) return static_cast<std::uint32_t>(off);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

CoffTable ReadCoffTable(const ByteView& file, const PeHeaders& h, std::vector<std::string>& messages) {
  CoffTable t;
  if (h.symbolTable == 0 || h.symbolCount == 0) return t;
  if (h.symbolTable >= file.Size()) {
    messages.push_back("The COFF symbol table lies outside the file and was skipped");
    return t;
  }
  // The number of whole 18-byte records between the table's start and the end of the file.
  std::uint64_t room = (file.Size() - h.symbolTable) / kSymbolSize;
  std::uint32_t count = h.symbolCount;
  if (count > room) {
    messages.push_back("The COFF symbol table runs past the end of the file; the symbols that fit were read");
    count = static_cast<std::uint32_t>(room);
  }
  auto bytes = file.Span().subspan(h.symbolTable, std::size_t{count} * kSymbolSize);
  t.symbols.assign(bytes.begin(), bytes.end());
  t.count = count;
  std::uint64_t stringsAt = h.symbolTable + std::uint64_t{count} * kSymbolSize;
  // The string table starts right after the last symbol, so its place is reached only when every
  // symbol fitted.
  if (count == h.symbolCount) {
    auto length = file.U32(static_cast<std::size_t>(stringsAt));
    // The length counts its own four bytes, so less than 4 is impossible. The subtraction cannot
    // wrap, because the symbols were cut to what the file holds.
    if (!length || *length < 4 || *length > file.Size() - stringsAt) {
      messages.push_back("Incorrect length of string table");
    } else {
      auto s = file.Span().subspan(static_cast<std::size_t>(stringsAt), *length);
      t.strings.assign(s.begin(), s.end());
      t.stringsValid = true;
    }
  }
  return t;
}

// The index counts raw records, auxiliary ones included, so a caller walking the table must
// advance by 1 plus auxCount. Every index below the count gives a value.
std::optional<CoffSymbolView> CoffSymbolAt(const CoffTable& t, std::uint32_t index) {
  if (index >= t.count) return std::nullopt;
  ByteView v(t.symbols);
  std::size_t at = std::size_t{index} * kSymbolSize;
  CoffSymbolView s;
  // Four zero bytes in front mean a long name: the next four hold its offset in the string table,
  // counted from the length word. Without a valid string table the name stays empty and the other
  // fields are still read.
  if (v.U32Or0(at) != 0) {
    s.name = ShortName(v, at);
  } else if (t.stringsValid) {
    ByteView strings(t.strings);
    if (auto name = strings.CString(v.U32Or0(at + 4), 1024)) s.name = *name;
  }
  s.value = v.U32Or0(at + 8);
  s.section = static_cast<std::int16_t>(v.U16Or0(at + 12));
  s.type = v.U16Or0(at + 14);
  s.storageClass = v.U8(at + 16).value_or(0);
  s.auxCount = v.U8(at + 17).value_or(0);
  return s;
}

// Walks the DLL descriptors and, for each, its array of four-byte entries that lead to names. Only
// names are gathered here; slot and thunk start at 0, the mark for unresolved.
std::vector<DbgImport> ReadImports(const ByteView& file, const PeHeaders& h) {
  std::vector<DbgImport> imports;
  std::optional<std::uint32_t> at;
  if (h.importRva != 0) {
    at = RvaToOffset(h.sections, h.importRva, file.Size());
  } else if (const Section* idata = FindSection(h.sections, ".idata")) {
    // Without a directory entry, the descriptors are taken to start at the beginning of the .idata
    // section's raw data.
    if (idata->rawSize && idata->rawPointer < file.Size()) at = idata->rawPointer;
  }
  if (!at) return imports;
  for (std::size_t d = *at; file.Has(d, kDescriptorSize); d += kDescriptorSize) {
    std::uint32_t stamp = file.U32Or0(d + 4), nameRva = file.U32Or0(d + 12);
    std::uint32_t firstThunk = file.U32Or0(d + 16);
    if (stamp == 0 && nameRva == 0) break;
    auto nameAt = RvaToOffset(h.sections, nameRva, file.Size());
    auto dllName = nameAt ? file.CString(*nameAt, 260) : std::nullopt;
    if (!dllName) break;
    auto thunkAt = RvaToOffset(h.sections, firstThunk, file.Size());
    // An unmapped entry array costs only this DLL, whereas an unreadable DLL name above ends the
    // whole walk.
    if (!thunkAt) continue;
    for (std::size_t e = *thunkAt; file.Has(e, 4); e += 4) {
      std::uint32_t entry = file.U32Or0(e);
      if (entry == 0 || (entry & 0x80000000u)) break;
      auto hintAt = RvaToOffset(h.sections, entry, file.Size());
      // The name follows a two-byte hint, which is skipped.
      auto name = hintAt ? file.CString(*hintAt + 2, 512) : std::nullopt;
      if (!name) break;
      imports.push_back({std::string(*name), std::string(*dllName), 0, 0});
    }
  }
  return imports;
}

std::vector<DebugDirectoryEntry> ReadDebugDirectory(const ByteView& file, const PeHeaders& h) {
  std::vector<DebugDirectoryEntry> entries;
  if (h.debugRva == 0 || h.debugSize == 0) return entries;
  // Size is the directory's byte count in both layouts; the entries that fit in the section's
  // raw data and in the file are read.
  const Section* s = FindSection(h.sections, ".debug");
  // A .debug section is used only if the directory starts exactly at its beginning; .rdata and the
  // fallback scan need only contain it.
  if (!s || s->virtualAddress != h.debugRva) s = FindSection(h.sections, ".rdata");
  if (!s || !HoldsRva(*s, h.debugRva)) {
    s = nullptr;
    for (const Section& c : h.sections)
      if (HoldsRva(c, h.debugRva)) s = &c;  // the last section holding it
  }
  if (!s) return entries;
  std::uint64_t at = std::uint64_t{s->rawPointer} + (h.debugRva - s->virtualAddress);
  std::uint64_t sectionEnd = std::uint64_t{s->rawPointer} + s->rawSize;
  std::uint64_t end = std::min<std::uint64_t>({at + h.debugSize, sectionEnd, file.Size()});
  // Only whole 28-byte entries are read: a size of 60 gives two, as a third would need 84.
  for (; at + kDebugEntrySize <= end; at += kDebugEntrySize) {
    std::size_t e = static_cast<std::size_t>(at);
    DebugDirectoryEntry d;
    d.characteristics = file.U32Or0(e);
    d.timeDateStamp = file.U32Or0(e + 4);
    d.majorVersion = file.U16Or0(e + 8);
    d.minorVersion = file.U16Or0(e + 10);
    d.type = file.U32Or0(e + 12);
    d.sizeOfData = file.U32Or0(e + 16);
    d.addressOfRawData = file.U32Or0(e + 20);
    d.pointerToRawData = file.U32Or0(e + 24);
    entries.push_back(d);
  }
  return entries;
}

}  // namespace vexal::dbginfo
