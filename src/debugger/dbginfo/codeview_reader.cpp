// Decodes NB09 CodeView 4 data into the module table, line tables, functions with their
// locals, symbol tables and the type table. Every directory entry, subsection, record, name
// and line pair is checked against the data; a unit that does not fit is skipped with one
// message and the rest is still read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "debugger/dbginfo/byte_view.h"
#include "debugger/dbginfo/debug_info.h"

namespace vexal::dbginfo {

namespace {

// DecodeCodeView builds a decoder that lives for one call and writes straight into tables the
// caller owns. The directory is scanned first, since the highest source module index in it fixes
// how many slots the module table gains; the table is not resized again during decoding, so
// references to its elements hold. Subsections are then taken in directory order, and that order
// matters: a global symbol block is credited to the module of the latest per-module symbol block
// before it. Once decoding succeeds, the new modules get their sorted indexes.
constexpr std::uint16_t kSstModule = 0x120, kSstAlignSym = 0x125, kSstSrcModule = 0x127,
                        kSstGlobalSym = 0x129, kSstGlobalTypes = 0x12B, kSstStaticSym = 0x134;
constexpr std::uint16_t kSCompile = 0x0001, kSRegister = 0x0002, kSConstant = 0x0003,
                        kSBpRel32 = 0x0200, kSLData32 = 0x0201, kSGData32 = 0x0202,
                        kSPub32 = 0x0203, kSLProc32 = 0x0204, kSGProc32 = 0x0205;
// Applies only to kinds that LengthCheckOnly accepts; a longer record of such a kind ends its
// symbol block without a message.
constexpr std::uint16_t kLongestCheckedRecord = 500;
constexpr std::size_t kGlobalHashHeader = 16;

std::string Hex(std::uint32_t v) {
  // The longest result, "0xFFFFFFFF" with its terminator, takes 11 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// True for kinds whose content is not looked at in ReadSymbols' own pass. kSRegister lands here
// too, because ReadLocals is what decodes it, inside a procedure.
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

// One directory entry of the CodeView data.
struct Subsection {
  std::uint16_t kind, iMod;
  std::uint32_t offset, size;
};

bool IsReadSubsection(std::uint16_t kind) {
  return kind == kSstModule || kind == kSstAlignSym || kind == kSstSrcModule || kind == kSstGlobalSym ||
         kind == kSstGlobalTypes || kind == kSstStaticSym;
}

// Decodes one image's CodeView data into the module table, one phase a method: the signature,
// the directory, the module table's size, then each subsection by its kind; symbol blocks
// record by record. Messages go to `note` in the order the data is met.
class CodeViewDecoder {
 public:
  using NoteSink = std::function<void(std::string)>;

  CodeViewDecoder(std::span<const std::uint8_t> bytes, const std::string& path, ImageState& image,
                  DbgTypes& types, SymbolHash& globals, int dll, std::vector<DbgModule>& modules,
                  int& moduleCount, NoteSink note)
      : bytes_(bytes), cv_(bytes), path_(path), image_(image), types_(types), globals_(globals), dll_(dll),
        modules_(modules), moduleCount_(moduleCount), note_(std::move(note)) {}

  // False when the data is not CodeView or its directory is unreadable; nothing is added then.
  bool Decode() {
    // The order is fixed: ReadDirectory fills entries_ and largest_, SizeModuleTable turns
    // largest_ into slots, and only then may a subsection index modules_.
    if (!HasSignature() || !ReadDirectory()) return false;
    SizeModuleTable();
    for (const Subsection& e : entries_) DecodeSubsection(e);
    image_.hasCodeView = true;
    return true;
  }

  // The modules this image added, as first and last number.
  std::uint32_t FirstModule() const { return base_ + 1; }
  std::uint32_t LastModule() const { return base_ + largest_; }

 private:
  void Damaged(const std::string& what) { note_("Damaged debug information in " + path_ + ": " + what + " skipped"); }

  bool HasSignature() {
    if (cv_.Size() >= 8 && std::memcmp(bytes_.data(), "NB09", 4) == 0) return true;
    note_("The debug information of " + path_ + " is not in a known format");
    return false;
  }

  bool ReadDirectory() {
    // The directory's position is counted from the signature, not from the start of the image
    // file. HasSignature has already made sure that these four bytes exist.
    std::uint32_t dirAt = cv_.U32Or0(4);
    auto headerSize = cv_.U16(dirAt), entrySize = cv_.U16(dirAt + 2);
    auto entryCount = cv_.U32(dirAt + 4);
    if (!headerSize || !entrySize || !entryCount || *headerSize < 8 || *entrySize < 12) {
      Damaged("the subsection directory");
      return false;
    }
    // Header and entry sizes come from the data, so larger ones than the fields read here are
    // stepped over. With 1000 bytes, a first entry at 900 and 12-byte entries, room is 100 / 12 =
    // 8, and a stated count of 20 is cut to 8.
    std::uint64_t firstEntry = std::uint64_t{dirAt} + *headerSize;
    std::uint64_t room = firstEntry <= cv_.Size() ? (cv_.Size() - firstEntry) / *entrySize : 0;
    std::uint32_t count = *entryCount;
    if (count > room) {
      Damaged("the directory entries past the end of the data");
      count = static_cast<std::uint32_t>(room);
    }
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::size_t e = static_cast<std::size_t>(firstEntry + std::uint64_t{i} * *entrySize);
      Subsection en{cv_.U16Or0(e), cv_.U16Or0(e + 2), cv_.U32Or0(e + 4), cv_.U32Or0(e + 8)};
      entries_.push_back(en);
      // Only source modules count towards the table size. Indices 1, 2 and 7 give largest_ = 7, so
      // slots exist for 3 to 6 as well.
      if (en.kind == kSstSrcModule && en.iMod != 0xFFFF) largest_ = std::max<std::uint32_t>(largest_, en.iMod);
    }
    return true;
  }

  // The image's modules follow those already there.
  void SizeModuleTable() {
    // A negative count means that no image has been read yet, and numbering starts as if it were
    // 0.
    base_ = moduleCount_ < 0 ? 0 : static_cast<std::uint32_t>(moduleCount_);
    image_.moduleBase = base_;
    moduleCount_ = static_cast<int>(base_ + largest_);
    // Slot 0 stays unused, because module number 0 means none. With 5 modules present and largest_
    // = 3, the new ones are 6 to 8 and the table has 9 slots. With largest_ = 0, LastModule is
    // below FirstModule and the loop does nothing.
    modules_.resize(base_ + largest_ + 1);
    for (std::uint32_t n = FirstModule(); n <= LastModule(); ++n) {
      modules_[n].number = n;
      modules_[n].inDll = dll_ >= 0;
      modules_[n].dll = dll_;
    }
  }

  // Must hold before base_ + iMod is used as an index: modules_ has no slot past base_ + largest_,
  // and an index of 0 would name the slot before this image's first module.
  bool ValidModule(std::uint32_t iMod) const { return iMod >= 1 && iMod <= largest_; }

  void DecodeSubsection(const Subsection& e) {
    // Unread kinds leave before the extent check, so a bad extent in one of them produces no
    // message.
    if (!IsReadSubsection(e.kind)) return;
    if (!cv_.Has(e.offset, e.size)) {
      Damaged("subsection " + Hex(e.kind) + " of module " + std::to_string(e.iMod));
      return;
    }
    ByteView sub = cv_.Sub(e.offset, e.size);
    std::uint32_t number = base_ + e.iMod;
    std::string unit = "module " + std::to_string(e.iMod);
    switch (e.kind) {
      case kSstModule:
        // A module without a source module has no slot here, so its header is passed over
        // silently.
        if (ValidModule(e.iMod)) ReadModuleHeader(sub, modules_[number], unit);
        break;
      case kSstAlignSym:
        ReadModuleSymbols(sub, e.iMod, number, unit);
        break;
      case kSstGlobalSym:
      case kSstStaticSym:
        // Records start after a 16-byte header. The entry's own module index plays no part;
        // lastSymbolModule_ decides, and while it is 0 only global symbols are kept.
        ReadSymbols(sub, kGlobalHashHeader, lastSymbolModule_, "the global symbols");
        break;
      case kSstSrcModule:
        if (!ValidModule(e.iMod)) {
          note_("Incorrect module index " + std::to_string(e.iMod));
          break;
        }
        ReadSourceModule(sub, modules_[number], unit);
        break;
      case kSstGlobalTypes:
        ReadTypes(sub);
        break;
      default:
        break;
    }
  }

  void ReadModuleHeader(ByteView sub, DbgModule& m, const std::string& unit) {
    std::uint16_t segments = sub.U16Or0(4);
    // The name follows 8 fixed bytes and 12 bytes for each segment, so two segments put it at 8 +
    // 24 = 32. Finding it inside the subsection also proves that the segment fields read below are
    // present.
    auto name = sub.Name(8 + 12ull * segments);
    if (sub.Size() < 8 || !name) {
      Damaged("the header of " + unit);
      return;
    }
    m.name = std::string(*name);
    if (segments > 0) {
      auto address = image_.SegmentAddress(sub.U16Or0(8), sub.U32Or0(12));
      // Only the first segment sets the code range. If its section number cannot be resolved, the
      // offset is taken from the start of the image's code instead.
      m.codeStart = address.value_or(image_.imageBase + image_.baseOfCode + sub.U32Or0(12));
      m.codeSize = sub.U32Or0(16);
      m.codeEnd = m.codeStart + m.codeSize;
    }
  }

  void ReadModuleSymbols(ByteView sub, std::uint16_t iMod, std::uint32_t number, const std::string& unit) {
    if (!ValidModule(iMod)) {
      Damaged("the symbols of " + unit + ", which has no source module");
      return;
    }
    // Set before the check below, so a block that is then passed over still claims the global
    // symbols that follow it.
    lastSymbolModule_ = number;
    // The first four bytes must hold 1. A block too short for them yields nullopt, which also
    // compares unequal and ends here.
    if (sub.U32(0) != std::optional<std::uint32_t>(1)) return;
    ReadSymbols(sub, 4, number, unit);
  }

  // The source file of a module and its line table.
  void ReadSourceModule(ByteView sub, DbgModule& m, const std::string& unit) {
    auto files = sub.U16(0);
    auto fileAt = sub.U32(4);
    if (!files || *files == 0 || !fileAt) {
      Damaged("the source file of " + unit);
      return;
    }
    auto fileSegments = sub.U16(*fileAt);
    if (!fileSegments) {
      Damaged("the source file of " + unit);
      return;
    }
    // Four bytes of counts are followed by one 4-byte line table offset for each segment, one
    // 8-byte start and end pair for each segment, then the name. With one segment the pair is at
    // fileAt + 8 and the name at fileAt + 16.
    std::size_t pairsAt = *fileAt + 4 + 4ull * *fileSegments;
    auto name = sub.Name(pairsAt + 8ull * *fileSegments);
    if (!name) {
      Damaged("the source file of " + unit);
      return;
    }
    m.sourceFile = std::string(*name);
    if (*fileSegments == 0) return;
    std::uint32_t start = sub.U32Or0(pairsAt), end = sub.U32Or0(pairsAt + 4);
    if (start == end) return;  // no code
    // Only the first file's first segment supplies lines; its table offset is the first one after
    // the counts.
    ReadLineTable(sub, sub.U32Or0(*fileAt + 4), m, unit);
  }

  void ReadLineTable(ByteView sub, std::uint32_t lineAt, DbgModule& m, const std::string& unit) {
    auto segment = sub.U16(lineAt);
    auto pairs = sub.U16(lineAt + 2);
    if (!segment || !pairs || !sub.Has(lineAt + 4, 6ull * *pairs)) {
      Damaged("the line table of " + unit);
      return;
    }
    // Line addresses are offsets into a section, so the section's own address is looked up once,
    // with offset 0, and added to each of them.
    std::uint32_t sectionBase = image_.SegmentAddress(*segment, 0).value_or(image_.imageBase + image_.baseOfCode);
    m.lineAddress.resize(*pairs);
    m.lineNumber.resize(*pairs);
    for (std::uint32_t i = 0; i < *pairs; ++i) {
      // All addresses come first, then all line numbers. With 3 pairs the addresses are at lineAt
      // + 4, 8 and 12 and the numbers at lineAt + 16, 18 and 20, which are the 6 * 3 bytes checked
      // above.
      m.lineAddress[i] = sectionBase + sub.U32Or0(lineAt + 4 + 4ull * i);
      m.lineNumber[i] = sub.U16Or0(lineAt + 4 + 4ull * *pairs + 2ull * i);
    }
  }

  void ReadTypes(ByteView sub) {
    bool truncated = false;
    if (!types_.Load(sub.Span(), truncated))
      Damaged("the type table");
    else if (truncated)
      Damaged("the type offsets past the end of the type table");
  }

  // A symbol block for module `number` (0: only global symbols are taken).
  void ReadSymbols(ByteView block, std::size_t first, std::uint32_t number, const std::string& unit) {
    DbgModule* m = number ? &modules_[number] : nullptr;
    std::size_t at = first;
    while (at + 4 <= block.Size()) {
      std::uint16_t length = block.U16Or0(at), kind = block.U16Or0(at + 2);
      // The length field does not count its own two bytes: a length of 10 at offset 4 puts the
      // next record at 16. A length below 2 could not even cover the kind field.
      std::size_t next = at + 2 + length;
      if (length < 2 || next > block.Size()) {
        Damaged("a symbol record of " + unit + " at " + Hex(static_cast<std::uint32_t>(at)));
        return;
      }
      if (LengthCheckOnly(kind) && length > kLongestCheckedRecord) return;
      ByteView r = block.Sub(at, 2 + length);
      switch (kind) {
        case kSConstant:
          if (m) ReadConstant(r, *m, unit);
          break;
        case kSLData32:
        case kSGData32:
        case kSPub32:
          ReadDataSymbol(r, kind, m, unit);
          break;
        case kSLProc32:
        case kSGProc32:
          ReadProcedure(block, r, next, kind, number, unit);
          break;
        default:
          break;  // skipped, or only the length checked
      }
      // Continues right after this record, even after a procedure. The locals that ReadLocals has
      // consumed are therefore met again here, where they fall into the default case.
      at = next;
    }
  }

  void ReadConstant(ByteView r, DbgModule& m, const std::string& unit) {
    // Only constants whose value is a counted text are kept; other value kinds are dropped without
    // a message.
    if (r.U16Or0(6) != 0x8010) return;
    auto textLength = r.U16(8);
    if (!textLength || !r.Has(10, *textLength)) {
      Damaged("a constant of " + unit);
      return;
    }
    // The name comes directly after the text, so a text of 5 bytes puts it at 15.
    auto name = r.Name(10 + *textLength);
    if (!name) {
      Damaged("a constant of " + unit);
      return;
    }
    DbgSymbol s;
    s.name = std::string(*name);
    s.kind = kStringConstantKind;
    s.type = r.U16Or0(4);
    s.text.assign(reinterpret_cast<const char*>(r.Span().data()) + 10, *textLength);
    m.constants.Add(std::move(s));
  }

  void ReadDataSymbol(ByteView r, std::uint16_t kind, DbgModule* m, const std::string& unit) {
    auto offset = r.U32(4);
    auto segment = r.U16(8), type = r.U16(10);
    auto name = r.Name(12);
    if (!offset || !segment || !type || !name) {
      Damaged("a data symbol of " + unit);
      return;
    }
    auto address = image_.SegmentAddress(*segment, *offset);
    if (!address) {
      Damaged("the data symbol " + std::string(*name) + " (bad section)");
      return;
    }
    DbgSymbol s{std::string(*name), kind, *type, *address, {}, 0, 0};
    // Module-local data goes into its module's statics and is lost when there is no module. The
    // other two kinds go to the image-wide table and need no module.
    if (kind == kSLData32) {
      if (m) m->statics.Add(std::move(s));
    } else {
      globals_.Add(std::move(s));
    }
  }

  // A procedure record `r` of `block`, whose locals follow it from `next`.
  void ReadProcedure(ByteView block, ByteView r, std::size_t next, std::uint16_t kind, std::uint32_t number,
                     const std::string& unit) {
    auto procEnd = r.U32(8), procLength = r.U32(16), dbgStart = r.U32(20), dbgEnd = r.U32(24),
         offset = r.U32(28);
    auto segment = r.U16(32);
    auto name = r.Name(37);
    if (!procEnd || !procLength || !dbgStart || !dbgEnd || !offset || !segment || !name) {
      Damaged("a procedure of " + unit);
      return;
    }
    // Tested after the field check, so a damaged record is reported even where procedures are not
    // kept.
    if (!number) return;
    auto start = image_.SegmentAddress(*segment, *offset);
    if (!start) {
      Damaged("the procedure " + std::string(*name) + " (bad section)");
      return;
    }
    DbgFunction f;
    f.name = std::string(*name);
    f.module = number;
    f.kind = kind;
    f.start = *start;
    f.bodyStart = *start + *dbgStart;
    f.bodyEnd = *start + *dbgEnd;
    f.end = *start + *procLength;
    // The end offset counts from the start of the block and is data, so it is capped at the
    // block's size.
    ReadLocals(block, next, std::min<std::size_t>(*procEnd, block.Size()), f);
    DbgModule& m = modules_[number];
    // The global entry stores module number and index to lead back to this function. The index
    // must be taken before push_back, and the name copied into the entry before f is moved.
    std::uint32_t index = static_cast<std::uint32_t>(m.functions.size());
    globals_.Add({f.name, kind, kind, f.start, {}, number, index});
    m.functions.push_back(std::move(f));
  }

  // The records after a procedure up to its end record. The scan only moves forward, so a
  // damaged end offset cannot make it loop.
  void ReadLocals(ByteView block, std::size_t from, std::size_t stop, DbgFunction& f) {
    for (std::size_t p = from; p + 4 <= stop;) {
      std::uint16_t len = block.U16Or0(p), k = block.U16Or0(p + 2);
      // Stops without a message, since ReadSymbols walks the same records afterwards and does its
      // own length check.
      if (len < 2 || p + 2 + len > block.Size()) break;
      ByteView lr = block.Sub(p, 2 + len);
      if (k == kSRegister) {
        auto type = lr.U16(4), reg = lr.U16(6);
        auto lname = lr.Name(8);
        if (type && reg && lname)
          f.locals.push_back({std::string(*lname), *reg, *type, kLocalInRegister});
        else
          Damaged("a local of " + f.name);
      } else if (k == kSBpRel32) {
        // The offset is stored as signed: 0xFFFFFFFC becomes -4. The trailing 0, in place of
        // kLocalInRegister, marks the number as an offset and not a register.
        auto off = lr.U32(4);
        auto type = lr.U16(8);
        auto lname = lr.Name(10);
        if (off && type && lname)
          f.locals.push_back({std::string(*lname), static_cast<std::int32_t>(*off), *type, 0});
        else
          Damaged("a local of " + f.name);
      }
      p += 2 + len;
    }
  }

  std::span<const std::uint8_t> bytes_;
  ByteView cv_;
  // Held by reference like the tables below, so the decoder must not outlive the caller's
  // arguments.
  const std::string& path_;
  ImageState& image_;
  DbgTypes& types_;
  SymbolHash& globals_;
  int dll_;
  std::vector<DbgModule>& modules_;
  int& moduleCount_;
  NoteSink note_;
  std::vector<Subsection> entries_;
  std::uint32_t largest_ = 0;           // the highest module index of the directory
  std::uint32_t base_ = 0;              // the number before this image's first module
  std::uint32_t lastSymbolModule_ = 0;  // global symbol blocks belong to the last module read
};

}  // namespace

void DebugInfo::DecodeCodeView(std::span<const std::uint8_t> bytes, const std::string& path,
                               ImageTables t) {
  CodeViewDecoder decoder(bytes, path, *t.image, *t.types, *t.globals, t.dll, modules_, moduleCount_,
                          [this](std::string message) { Note(std::move(message)); });
  if (!decoder.Decode()) return;
  // Indexing sorts finished line and function lists, so it has to wait until all subsections are
  // decoded.
  for (std::uint32_t n = decoder.FirstModule(); n <= decoder.LastModule(); ++n) IndexModule(modules_[n]);
}

}  // namespace vexal::dbginfo
