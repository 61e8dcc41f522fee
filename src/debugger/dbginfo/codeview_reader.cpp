// Decodes NB09 CodeView 4 data into the module table, line tables, functions with their
// locals, symbol tables and the type table. Every directory entry, subsection, record, name
// and line pair is checked against the data; a unit that does not fit is skipped with one
// message and the rest is still read.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "debugger/dbginfo/byte_view.h"
#include "debugger/dbginfo/debug_info.h"

namespace vexal::dbginfo {

namespace {

constexpr std::uint16_t kSstModule = 0x120, kSstAlignSym = 0x125, kSstSrcModule = 0x127,
                        kSstGlobalSym = 0x129, kSstGlobalTypes = 0x12B, kSstStaticSym = 0x134;
constexpr std::uint16_t kSCompile = 0x0001, kSRegister = 0x0002, kSConstant = 0x0003,
                        kSBpRel32 = 0x0200, kSLData32 = 0x0201, kSGData32 = 0x0202,
                        kSPub32 = 0x0203, kSLProc32 = 0x0204, kSGProc32 = 0x0205;
constexpr std::uint16_t kLongestCheckedRecord = 500;
constexpr std::size_t kGlobalHashHeader = 16;

std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

bool LengthCheckOnly(std::uint16_t kind) {
  switch (kind) {
    case kSCompile: case 0x0004: case 0x0005: case 0x0006: case 0x0009: case kSConstant:
    case kSBpRel32: case kSLData32: case kSGData32: case kSPub32: case kSLProc32: case kSGProc32:
    case 0x0206: case 0x0207: case 0x0209: case 0x0400: case 0x0401: case 0x0402:
      return false;
    default:
      return true;  // S_REGISTER outside a procedure, S_SKIP, S_CVRESERVE, S_WITH32, unknown
  }
}

}  // namespace

void DebugInfo::DecodeCodeView(std::span<const std::uint8_t> bytes, const std::string& path,
                               ImageTables t) {
  ByteView cv(bytes);
  ImageState& image = *t.image;
  auto damaged = [&](const std::string& what) {
    Note("Damaged debug information in " + path + ": " + what + " skipped");
  };
  if (cv.Size() < 8 || std::memcmp(bytes.data(), "NB09", 4) != 0) {
    Note("The debug information of " + path + " is not in a known format");
    return;
  }
  std::uint32_t dirAt = cv.U32Or0(4);
  auto headerSize = cv.U16(dirAt), entrySize = cv.U16(dirAt + 2);
  auto entryCount = cv.U32(dirAt + 4);
  if (!headerSize || !entrySize || !entryCount || *headerSize < 8 || *entrySize < 12) {
    damaged("the subsection directory");
    return;
  }
  std::uint64_t firstEntry = std::uint64_t{dirAt} + *headerSize;
  std::uint64_t room = firstEntry <= cv.Size() ? (cv.Size() - firstEntry) / *entrySize : 0;
  std::uint32_t count = *entryCount;
  if (count > room) {
    damaged("the directory entries past the end of the data");
    count = static_cast<std::uint32_t>(room);
  }
  struct Entry {
    std::uint16_t kind, iMod;
    std::uint32_t offset, size;
  };
  std::vector<Entry> entries;
  entries.reserve(count);
  std::uint32_t largest = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t e = static_cast<std::size_t>(firstEntry + std::uint64_t{i} * *entrySize);
    Entry en{cv.U16Or0(e), cv.U16Or0(e + 2), cv.U32Or0(e + 4), cv.U32Or0(e + 8)};
    entries.push_back(en);
    if (en.kind == kSstSrcModule && en.iMod != 0xFFFF) largest = std::max<std::uint32_t>(largest, en.iMod);
  }

  // Size the module table: the image's modules follow those already there.
  std::uint32_t base = moduleCount_ < 0 ? 0 : static_cast<std::uint32_t>(moduleCount_);
  image.moduleBase = base;
  moduleCount_ = static_cast<int>(base + largest);
  modules_.resize(base + largest + 1);
  for (std::uint32_t n = base + 1; n <= base + largest; ++n) {
    modules_[n].number = n;
    modules_[n].inDll = t.dll >= 0;
    modules_[n].dll = t.dll;
  }
  auto validModule = [&](std::uint32_t iMod) { return iMod >= 1 && iMod <= largest; };

  std::uint32_t lastSymbolModule = 0;

  // Reads a symbol block for module `number` (0: only global symbols are taken).
  auto readSymbols = [&](ByteView block, std::size_t first, std::uint32_t number,
                         const std::string& unit) {
    DbgModule* m = number ? &modules_[number] : nullptr;
    std::size_t at = first;
    while (at + 4 <= block.Size()) {
      std::uint16_t length = block.U16Or0(at), kind = block.U16Or0(at + 2);
      std::size_t next = at + 2 + length;
      if (length < 2 || next > block.Size()) {
        damaged("a symbol record of " + unit + " at " + Hex(static_cast<std::uint32_t>(at)));
        return;
      }
      if (LengthCheckOnly(kind) && length > kLongestCheckedRecord) return;
      ByteView r = block.Sub(at, 2 + length);
      switch (kind) {
        case kSConstant: {
          if (!m || r.U16Or0(6) != 0x8010) break;
          auto textLength = r.U16(8);
          if (!textLength || !r.Has(10, *textLength)) {
            damaged("a constant of " + unit);
            break;
          }
          auto name = r.Name(10 + *textLength);
          if (!name) {
            damaged("a constant of " + unit);
            break;
          }
          DbgSymbol s;
          s.name = std::string(*name);
          s.kind = kStringConstantKind;
          s.type = r.U16Or0(4);
          s.text.assign(reinterpret_cast<const char*>(r.Span().data()) + 10, *textLength);
          m->constants.Add(std::move(s));
          break;
        }
        case kSLData32:
        case kSGData32:
        case kSPub32: {
          auto offset = r.U32(4);
          auto segment = r.U16(8), type = r.U16(10);
          auto name = r.Name(12);
          if (!offset || !segment || !type || !name) {
            damaged("a data symbol of " + unit);
            break;
          }
          auto address = image.SegmentAddress(*segment, *offset);
          if (!address) {
            damaged("the data symbol " + std::string(*name) + " (bad section)");
            break;
          }
          DbgSymbol s{std::string(*name), kind, *type, *address, {}, 0, 0};
          if (kind == kSLData32) {
            if (m) m->statics.Add(std::move(s));
          } else {
            t.globals->Add(std::move(s));
          }
          break;
        }
        case kSLProc32:
        case kSGProc32: {
          auto procEnd = r.U32(8), procLength = r.U32(16), dbgStart = r.U32(20),
               dbgEnd = r.U32(24), offset = r.U32(28);
          auto segment = r.U16(32);
          auto name = r.Name(37);
          if (!procEnd || !procLength || !dbgStart || !dbgEnd || !offset || !segment || !name) {
            damaged("a procedure of " + unit);
            break;
          }
          if (!m) break;
          auto start = image.SegmentAddress(*segment, *offset);
          if (!start) {
            damaged("the procedure " + std::string(*name) + " (bad section)");
            break;
          }
          DbgFunction f;
          f.name = std::string(*name);
          f.module = number;
          f.kind = kind;
          f.start = *start;
          f.bodyStart = *start + *dbgStart;
          f.bodyEnd = *start + *dbgEnd;
          f.end = *start + *procLength;
          // Locals: the records after the procedure up to its end record. The scan only moves
          // forward, so a damaged end offset cannot make it loop.
          std::size_t stop = std::min<std::size_t>(*procEnd, block.Size());
          for (std::size_t p = next; p + 4 <= stop;) {
            std::uint16_t len = block.U16Or0(p), k = block.U16Or0(p + 2);
            if (len < 2 || p + 2 + len > block.Size()) break;
            ByteView lr = block.Sub(p, 2 + len);
            if (k == kSRegister) {
              auto type = lr.U16(4), reg = lr.U16(6);
              auto lname = lr.Name(8);
              if (type && reg && lname)
                f.locals.push_back({std::string(*lname), *reg, *type, kLocalInRegister});
              else
                damaged("a local of " + f.name);
            } else if (k == kSBpRel32) {
              auto off = lr.U32(4);
              auto type = lr.U16(8);
              auto lname = lr.Name(10);
              if (off && type && lname)
                f.locals.push_back({std::string(*lname), static_cast<std::int32_t>(*off), *type, 0});
              else
                damaged("a local of " + f.name);
            }
            p += 2 + len;
          }
          std::uint32_t index = static_cast<std::uint32_t>(m->functions.size());
          t.globals->Add({f.name, kind, kind, f.start, {}, number, index});
          m->functions.push_back(std::move(f));
          break;
        }
        default:
          break;  // skipped, or only the length checked
      }
      at = next;
    }
  };

  for (const Entry& e : entries) {
    if (e.kind != kSstModule && e.kind != kSstAlignSym && e.kind != kSstSrcModule &&
        e.kind != kSstGlobalSym && e.kind != kSstGlobalTypes && e.kind != kSstStaticSym)
      continue;
    if (!cv.Has(e.offset, e.size)) {
      damaged("subsection " + Hex(e.kind) + " of module " + std::to_string(e.iMod));
      continue;
    }
    ByteView sub = cv.Sub(e.offset, e.size);
    std::uint32_t number = base + e.iMod;
    std::string unit = "module " + std::to_string(e.iMod);
    switch (e.kind) {
      case kSstModule: {
        if (!validModule(e.iMod)) break;
        std::uint16_t segments = sub.U16Or0(4);
        auto name = sub.Name(8 + 12ull * segments);
        if (sub.Size() < 8 || !name) {
          damaged("the header of " + unit);
          break;
        }
        DbgModule& m = modules_[number];
        m.name = std::string(*name);
        if (segments > 0) {
          auto address = image.SegmentAddress(sub.U16Or0(8), sub.U32Or0(12));
          m.codeStart = address.value_or(image.imageBase + image.baseOfCode + sub.U32Or0(12));
          m.codeSize = sub.U32Or0(16);
          m.codeEnd = m.codeStart + m.codeSize;
        }
        break;
      }
      case kSstAlignSym:
        if (!validModule(e.iMod)) {
          damaged("the symbols of " + unit + ", which has no source module");
          break;
        }
        lastSymbolModule = number;
        if (sub.U32(0) != std::optional<std::uint32_t>(1)) break;
        readSymbols(sub, 4, number, unit);
        break;
      case kSstGlobalSym:
      case kSstStaticSym:
        readSymbols(sub, kGlobalHashHeader, lastSymbolModule, "the global symbols");
        break;
      case kSstSrcModule: {
        if (!validModule(e.iMod)) {
          Note("Incorrect module index " + std::to_string(e.iMod));
          break;
        }
        DbgModule& m = modules_[number];
        auto files = sub.U16(0);
        auto fileAt = sub.U32(4);
        if (!files || *files == 0 || !fileAt) {
          damaged("the source file of " + unit);
          break;
        }
        auto fileSegments = sub.U16(*fileAt);
        if (!fileSegments) {
          damaged("the source file of " + unit);
          break;
        }
        std::size_t pairsAt = *fileAt + 4 + 4ull * *fileSegments;
        auto name = sub.Name(pairsAt + 8ull * *fileSegments);
        if (!name) {
          damaged("the source file of " + unit);
          break;
        }
        m.sourceFile = std::string(*name);
        if (*fileSegments == 0) break;
        std::uint32_t start = sub.U32Or0(pairsAt), end = sub.U32Or0(pairsAt + 4);
        if (start == end) break;  // no code
        std::uint32_t lineAt = sub.U32Or0(*fileAt + 4);
        auto segment = sub.U16(lineAt);
        auto pairs = sub.U16(lineAt + 2);
        if (!segment || !pairs || !sub.Has(lineAt + 4, 6ull * *pairs)) {
          damaged("the line table of " + unit);
          break;
        }
        std::uint32_t sectionBase = image.SegmentAddress(*segment, 0)
                                        .value_or(image.imageBase + image.baseOfCode);
        m.lineAddress.resize(*pairs);
        m.lineNumber.resize(*pairs);
        for (std::uint32_t i = 0; i < *pairs; ++i) {
          m.lineAddress[i] = sectionBase + sub.U32Or0(lineAt + 4 + 4ull * i);
          m.lineNumber[i] = sub.U16Or0(lineAt + 4 + 4ull * *pairs + 2ull * i);
        }
        break;
      }
      case kSstGlobalTypes: {
        bool truncated = false;
        if (!t.types->Load(sub.Span(), truncated)) damaged("the type table");
        else if (truncated) damaged("the type offsets past the end of the type table");
        break;
      }
      default:
        break;
    }
  }
  image.hasCodeView = true;
  for (std::uint32_t n = base + 1; n <= base + largest; ++n) IndexModule(modules_[n]);
}

}  // namespace vexal::dbginfo
