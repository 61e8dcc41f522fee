// Encodes the NB09 data: signature and directory offset, then per module its sstModule,
// sstAlignSym and sstSrcModule subsections, then sstGlobalSym and sstGlobalTypes, and last the
// subsection directory.
#include <string>

#include "debugger/dbgwriter/byte_sink.h"
#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::dbgwriter {

namespace {

constexpr std::uint16_t kSstModule = 0x120, kSstAlignSym = 0x125, kSstSrcModule = 0x127,
                        kSstGlobalSym = 0x129, kSstGlobalTypes = 0x12B;
constexpr std::uint16_t kSRegister = 0x0002, kSConstant = 0x0003, kSEnd = 0x0006,
                        kSBpRel32 = 0x0200, kSLData32 = 0x0201, kSGData32 = 0x0202,
                        kSPub32 = 0x0203, kSLProc32 = 0x0204, kSGProc32 = 0x0205;

struct DirEntry {
  std::uint16_t kind;
  std::uint16_t module;
  std::uint32_t offset;
  std::uint32_t size;
};

// Starts a symbol record; Finish writes its length and pads it to four bytes.
std::size_t BeginRecord(ByteSink& s, std::uint16_t kind) {
  std::size_t at = s.Size();
  s.U16(0);
  s.U16(kind);
  return at;
}

void FinishRecord(ByteSink& s, std::size_t at) {
  s.AlignZero(4);
  s.Patch16(at, static_cast<std::uint32_t>(s.Size() - at - 2));
}

void DataRecord(ByteSink& s, std::uint16_t kind, const DataSymbol& d) {
  std::size_t at = BeginRecord(s, kind);
  s.U32(d.offset);
  s.U16(d.section);
  s.U16(d.type);
  s.Name(d.name);
  FinishRecord(s, at);
}

// Symbols of one module, offsets counted from the start of the block (its signature included).
std::vector<std::uint8_t> ModuleSymbols(const Module& m) {
  ByteSink s;
  s.U32(1);  // signature of a CodeView 4 symbol block
  for (const Procedure& p : m.procedures) {
    std::size_t at = BeginRecord(s, p.global ? kSGProc32 : kSLProc32);
    s.U32(0);             // parent
    std::size_t endField = s.Size();
    s.U32(0);             // end, patched below
    s.U32(0);             // next
    s.U32(p.length);
    s.U32(p.debugStart);
    s.U32(p.debugEnd);
    s.U32(p.offset);
    s.U16(p.section);
    s.U16(p.type);
    s.U8(0);              // flags
    s.Name(p.name);
    FinishRecord(s, at);
    for (const Local& l : p.locals) {
      if (l.inRegister) {
        std::size_t r = BeginRecord(s, kSRegister);
        s.U16(l.type);
        s.U16(l.registerNumber);
        s.Name(l.name);
        FinishRecord(s, r);
      } else {
        std::size_t r = BeginRecord(s, kSBpRel32);
        s.U32(static_cast<std::uint32_t>(l.frameOffset));
        s.U16(l.type);
        s.Name(l.name);
        FinishRecord(s, r);
      }
    }
    s.Patch32(endField, static_cast<std::uint32_t>(s.Size()));
    std::size_t e = BeginRecord(s, kSEnd);
    FinishRecord(s, e);
  }
  for (const DataSymbol& d : m.statics) DataRecord(s, kSLData32, d);
  for (const StringConstant& c : m.constants) {
    std::size_t at = BeginRecord(s, kSConstant);
    s.U16(kCharPointer);
    s.U16(0x8010);  // a string value: 16-bit length and the bytes
    std::string_view text = c.text.size() > 0xFFFF ? std::string_view(c.text).substr(0, 0xFFFF)
                                                   : std::string_view(c.text);
    s.U16(static_cast<std::uint32_t>(text.size()));
    s.Bytes(text.data(), text.size());
    s.Name(c.name);
    FinishRecord(s, at);
  }
  return s.Take();
}

std::vector<std::uint8_t> ModuleHeader(const Module& m) {
  ByteSink s;
  s.U16(0);  // overlay
  s.U16(0);  // library
  s.U16(1);  // segments
  s.U16('C' | ('V' << 8));
  s.U16(m.codeSection);
  s.U16(0);
  s.U32(m.codeOffset);
  s.U32(m.codeSize);
  s.Name(m.name);
  return s.Take();
}

std::vector<std::uint8_t> SourceModule(const Module& m) {
  std::uint32_t start = m.codeOffset, end = m.codeOffset + m.codeSize;
  ByteSink s;
  s.U16(1);  // files
  s.U16(1);  // segments
  std::size_t fileOffsetAt = s.Size();
  s.U32(0);
  s.U32(start);
  s.U32(end);
  s.U16(m.codeSection);
  s.U16(0);  // pad: odd segment count
  s.Patch32(fileOffsetAt, static_cast<std::uint32_t>(s.Size()));
  // The file record.
  s.U16(1);
  s.U16(0);
  std::size_t lineOffsetAt = s.Size();
  s.U32(0);
  s.U32(start);
  s.U32(end);
  s.Name(m.sourceFile);
  s.AlignZero(4);
  s.Patch32(lineOffsetAt, static_cast<std::uint32_t>(s.Size()));
  // The line table of the one segment.
  std::size_t pairs = m.lines.size() > 0xFFFF ? 0xFFFF : m.lines.size();
  s.U16(m.codeSection);
  s.U16(static_cast<std::uint32_t>(pairs));
  for (std::size_t i = 0; i < pairs; ++i) s.U32(m.lines[i].offset);
  for (std::size_t i = 0; i < pairs; ++i) s.U16(m.lines[i].line);
  s.AlignZero(4);
  return s.Take();
}

std::vector<std::uint8_t> GlobalSymbols(const CodeViewInfo& info) {
  ByteSink s;
  s.U16(0);  // name hash kind: none
  s.U16(0);  // address hash kind: none
  std::size_t sizeAt = s.Size();
  s.U32(0);  // bytes of symbols
  s.U32(0);
  s.U32(0);
  std::size_t first = s.Size();
  for (const DataSymbol& d : info.globals) DataRecord(s, kSGData32, d);
  for (const DataSymbol& d : info.publics) DataRecord(s, kSPub32, d);
  s.Patch32(sizeAt, static_cast<std::uint32_t>(s.Size() - first));
  return s.Take();
}

}  // namespace

std::string DecorateProcedureName(std::string_view name, CallingConvention convention,
                                  std::uint32_t argumentBytes) {
  std::string out = "_";
  out += name;
  if (convention == CallingConvention::Stdcall) {
    out += '@';
    out += std::to_string(argumentBytes);
  }
  return out;
}

std::vector<std::uint8_t> EncodeCodeView(const CodeViewInfo& info) {
  ByteSink s;
  std::string sig = info.signature;
  sig.resize(4, '\0');
  s.Bytes(sig.data(), 4);
  s.U32(0);  // directory offset, patched at the end
  std::vector<DirEntry> dir;
  auto add = [&](std::uint16_t kind, std::uint16_t module, const std::vector<std::uint8_t>& b) {
    s.AlignZero(4);
    dir.push_back({kind, module, static_cast<std::uint32_t>(s.Size()),
                   static_cast<std::uint32_t>(b.size())});
    s.Bytes(b);
  };
  for (std::size_t i = 0; i < info.modules.size(); ++i)
    add(kSstModule, static_cast<std::uint16_t>(i + 1), ModuleHeader(info.modules[i]));
  for (std::size_t i = 0; i < info.modules.size(); ++i) {
    const Module& m = info.modules[i];
    auto n = static_cast<std::uint16_t>(i + 1);
    add(kSstAlignSym, n, ModuleSymbols(m));
    add(kSstSrcModule, n, SourceModule(m));
  }
  add(kSstGlobalSym, 0xFFFF, GlobalSymbols(info));
  add(kSstGlobalTypes, 0xFFFF, info.types.Encode());
  s.AlignZero(4);
  s.Patch32(4, static_cast<std::uint32_t>(s.Size()));
  s.U16(16);  // header size
  s.U16(12);  // entry size
  s.U32(static_cast<std::uint32_t>(dir.size()));
  s.U32(0);   // next directory
  s.U32(0);   // flags
  for (const DirEntry& e : dir) {
    s.U16(e.kind);
    s.U16(e.module);
    s.U32(e.offset);
    s.U32(e.size);
  }
  return s.Take();
}

}  // namespace vexal::dbgwriter
