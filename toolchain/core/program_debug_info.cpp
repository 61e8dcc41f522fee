// Converts the stabs records of a linked program into NB09 modules (source file, lines,
// procedures with parameters and locals, statics), globals and types, adds COFF symbols for the
// linker's functions and data, and has the debug-information writer put both into the image.
#include "toolchain/core/program_debug_info.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "debugger/dbgwriter/dbgwriter.h"
#include "toolchain/core/pe_sections.h"
#include "toolchain/core/stabs.h"
#include "toolchain/core/stabs_to_codeview.h"
#include "toolchain/core/stabs_types.h"

namespace vexal::toolchain {

namespace dw = dbgwriter;

namespace {

// Walks the stabs records in order, keeping track of the open module and the open procedure: a
// source record opens the first, a function record the second, and later records add lines,
// variables and types to them. Each is closed when a following record shows where it ends, or when
// the records run out. The linker's symbols supply procedure names and the addresses of globals,
// and also become COFF symbols of their own. Both results then go to the writer together, which
// yields the new image.
std::string WindowsPath(std::string p) {
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

// Whether two names of source files name the same file; the same base name is enough, since
// the compiler may spell the main file's folder differently in its records.
bool SameFile(const std::string& a, const std::string& b) {
  // Folder and case are dropped before comparing, so "src/Main.c" and "main.c" count as the same
  // file.
  auto base = [](const std::string& p) {
    std::size_t slash = p.find_last_of("\\/");
    std::string n = slash == std::string::npos ? p : p.substr(slash + 1);
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  };
  return base(a) == base(b);
}

std::string ModuleName(const std::string& source) {
  std::size_t slash = source.find_last_of("\\/");
  std::string base = slash == std::string::npos ? source : source.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  return base + ".obj";
}

// CodeView register numbers of the i386 registers in the compiler's numbering.
std::uint16_t CodeViewRegister(std::uint32_t stabsRegister) {
  // The index is the compiler's register number, so 0 gives 17 and 7 gives 24; a number from 8 up
  // gives 0.
  static const std::uint16_t kRegs[] = {17, 18, 19, 20, 21, 22, 23, 24};  // eax ecx edx ebx esp ebp esi edi
  return stabsRegister < 8 ? kRegs[stabsRegister] : 0;
}

}  // namespace

// The linker's names are undecorated for cdecl ("main") but already decorated for stdcall
// ("_WinMain@16").
std::string CName(const std::string& linkName) {
  return linkName.find('@') != std::string::npos ? linkName : "_" + linkName;
}

// A dot cannot occur in a C identifier, so names such as ".text" are kept out of the COFF symbols.
bool IsSourceSymbol(const std::string& linkName) {
  return !linkName.empty() && linkName.find('.') == std::string::npos;
}

namespace {

// Holds the state of one pass over the records. unit_ and procedure_ point into growing vectors,
// so the old one must be closed before an element is added and the pointer set again afterwards.
// The PeSections object is held by reference and must outlive the converter.
class Converter {
 public:
  Converter(const PeSections& pe, const std::vector<LinkedSymbol>& symbols) : pe_(pe) {
    for (const LinkedSymbol& s : symbols) {
      // Functions are looked up by address, and several names may share one. Data is looked up by
      // name, and emplace keeps the first address when a name repeats.
      if (s.type == 2) functionsAt_.emplace(s.address, CName(s.name));
      if (s.type == 1) dataByName_.emplace(s.name, s.address);
    }
    const PeSection* text = pe.Find(".text");
    // Without a .text section, code is assumed to be in section 1, 0x1000 above the image base:
    // 0x401000 for a base of 0x400000.
    textSection_ = text ? pe.SectionOf(text->virtualAddress) : 1;
    textStart_ = pe.imageBase + (text ? text->virtualAddress : 0x1000);
  }

  void Convert(const std::vector<Stab>& stabs) {
    for (std::size_t i = 0; i < stabs.size(); ++i) {
      const Stab& s = stabs[i];
      if (s.type == kStabSource) {
        // An empty source record only closes the unit. A name ending in a slash is just the folder
        // and is passed over, and the file name that follows opens the unit. The record's address
        // serves as the end of the previous unit.
        if (s.text.empty()) {
          EndUnit(s.value);
        } else if (s.text.back() != '/' && s.text.back() != '\\') {
          EndUnit(s.value);
          // Code the drivers compile from text ("<string>") has no source to show.
          if (s.text[0] != '<') BeginUnit(s);
        }
        continue;
      }
      // Records outside an open unit, including those of a "<string>" source, have no module to go
      // to.
      if (!unit_) continue;
      switch (s.type) {
        case kStabFunction: BeginFunction(s); break;
        case kStabLine: Line(s); break;
        // Set while code comes from a header and cleared once a record names the unit's own source
        // again.
        case kStabInclude: inOtherFile_ = !SameFile(s.text, unitSource_); break;
        case kStabParameter: Variable(s, true); break;
        case kStabRegister: Register(s); break;
        case kStabLocal:
          // The same record kind serves both purposes: inside a function it is a frame variable or
          // a type, outside one only a type definition is kept.
          if (procedure_) Variable(s, false);
          else TypeDefinition(s);
          break;
        case kStabStatic:
        case kStabLocalCommon: Static(s); break;
        case kStabGlobal: Global(s); break;
        // Nested blocks each report an end, so the greatest offset is kept as the end of the
        // function's outermost block.
        case kStabBlockEnd: blockEnd_ = std::max(blockEnd_, s.value); break;
        default: break;
      }
    }
    // No end address is known after the last record. Zero makes EndFunction fall back on the block
    // ends and leaves the unit's code size unset here.
    EndUnit(0);
  }

  dw::CodeViewInfo info;

 private:
  // Section offsets of code addresses.
  std::uint32_t CodeOffset(std::uint32_t address) const { return address - textStart_; }

  void BeginUnit(const Stab& s) {
    info.modules.emplace_back();
    unit_ = &info.modules.back();
    unit_->sourceFile = WindowsPath(s.text);
    unit_->name = ModuleName(s.text);
    unit_->codeSection = static_cast<std::uint16_t>(textSection_);
    // The subtraction is unsigned, so an address below the start of .text would wrap to a huge
    // offset; it becomes 0 instead.
    unit_->codeOffset = s.value >= textStart_ ? CodeOffset(s.value) : 0;
    unitStart_ = s.value;
    unitSource_ = s.text;
    inOtherFile_ = false;
    // Type numbers in stabs belong to one compilation unit, so each unit gets a fresh reader; all
    // readers are given the same type list in info.
    types_ = std::make_unique<StabsTypes>(info.types);
  }

  // Does nothing when no unit is open, so it can be called for any source record. A unit from
  // 0x401000 to 0x401230 gets the size 0x230.
  void EndUnit(std::uint32_t end) {
    if (!unit_) return;
    EndFunction(end);
    types_->Finish();
    if (end > unitStart_) unit_->codeSize = end - unitStart_;
    std::stable_sort(unit_->lines.begin(), unit_->lines.end(),
                     [](const dw::LineEntry& a, const dw::LineEntry& b) { return a.offset < b.offset; });
    unit_ = nullptr;
  }

  void BeginFunction(const Stab& s) {
    // Comes before the test of the kind, so a record that does not start a function still ends the
    // open one.
    EndFunction(s.value);
    StabName n = SplitStabName(s.text);
    if (n.kind != 'F' && n.kind != 'f') return;
    dw::Procedure p;
    auto named = functionsAt_.find(s.value);
    // The linker's name is preferred because it carries the stdcall decoration, which the record's
    // name does not show; cdecl is assumed when no symbol has this address.
    p.name = named != functionsAt_.end() ? named->second : dw::DecorateProcedureName(n.name, dw::CallingConvention::Cdecl);
    p.global = n.kind == 'F';
    p.section = static_cast<std::uint16_t>(textSection_);
    p.offset = CodeOffset(s.value);
    // The result is not needed, but a stabs type text may also define numbered types that later
    // records refer to.
    types_->Read(n.type);
    unit_->procedures.push_back(std::move(p));
    procedure_ = &unit_->procedures.back();
    procedureStart_ = s.value;
    lineCount_ = 0;
    blockEnd_ = 0;
    localRun_.clear();
  }

  void EndFunction(std::uint32_t next) {
    if (!procedure_) return;
    FlushLocals();
    // Starting at 0x401000 with the next function at 0x401040 and the last block ending at offset
    // 0x3A, length is 0x40 and debugEnd 0x3A. If the next address is not higher, the block end
    // alone gives the length.
    std::uint32_t length = next > procedureStart_ ? next - procedureStart_ : blockEnd_;
    procedure_->length = std::max(length, blockEnd_);
    if (procedure_->debugEnd == 0) procedure_->debugEnd = blockEnd_ ? blockEnd_ : procedure_->length;
    // Parameters in the order of their frame offsets, as they were declared.
    std::stable_partition(procedure_->locals.begin(), procedure_->locals.end(),
                          [](const dw::Local& l) { return !l.inRegister && l.frameOffset > 0; });
    // Stack parameters have positive frame offsets and now stand in front; params marks where they
    // end. Only that part is sorted, so offsets 12, -4, 8 become 8, 12, -4 and the other locals
    // keep their order.
    auto params = std::find_if(procedure_->locals.begin(), procedure_->locals.end(),
                               [](const dw::Local& l) { return l.inRegister || l.frameOffset <= 0; });
    std::stable_sort(procedure_->locals.begin(), params,
                     [](const dw::Local& a, const dw::Local& b) { return a.frameOffset < b.frameOffset; });
    procedure_ = nullptr;
  }

  void Line(const Stab& s) {
    // The module's line table is of its own source; lines of code from a header (a static
    // function defined there) would name the wrong file.
    if (!procedure_ || inOtherFile_) return;
    // The first line is the function's head; the body starts at the second.
    if (++lineCount_ == 2) procedure_->debugStart = s.value;
    // Line values count from the start of the function, so the procedure's offset is added: 0x120
    // and 0x10 give 0x130. The debugStart above stays relative to the function.
    unit_->lines.push_back(dw::LineEntry{procedure_->offset + s.value, s.desc});
  }

  // The compiler writes the locals of a block last-declared first; they are kept in declaration order.
  void FlushLocals() {
    if (!procedure_) return;
    // Reversing one run at a time turns c, b, a into a, b, c without disturbing the runs already
    // stored.
    procedure_->locals.insert(procedure_->locals.end(), localRun_.rbegin(), localRun_.rend());
    localRun_.clear();
  }

  void Variable(const Stab& s, bool parameter) {
    StabName n = SplitStabName(s.text);
    if (n.kind == 't' || n.kind == 'T') {  // a type declared inside the function
      types_->Read(n.type, n.name);
      return;
    }
    dw::Local l;
    l.name = n.name;
    l.type = types_->Read(n.type);
    l.frameOffset = static_cast<std::int32_t>(s.value);
    if (parameter) {
      // A parameter ends the current run, which must be stored first to keep its place before the
      // parameter.
      FlushLocals();
      procedure_->locals.push_back(std::move(l));
    } else {
      localRun_.push_back(std::move(l));
    }
  }

  void Register(const Stab& s) {
    if (!procedure_) return;
    StabName n = SplitStabName(s.text);
    dw::Local l;
    l.name = n.name;
    l.type = types_->Read(n.type);
    l.inRegister = true;
    l.registerNumber = CodeViewRegister(s.value);
    // Register variables join the same run as stack variables, so reversing it restores the
    // declaration order across both kinds.
    localRun_.push_back(std::move(l));
  }

  void TypeDefinition(const Stab& s) {
    StabName n = SplitStabName(s.text);
    if (n.kind == 't' || n.kind == 'T') types_->Read(n.type, n.name);
  }

  // Turns an absolute address into a section number and an offset: with base 0x400000 and a
  // section at 0x3000, 0x403010 gives offset 0x10. An address in no section returns false and
  // leaves d unchanged.
  bool DataAddress(std::uint32_t address, dw::DataSymbol& d) const {
    int section = pe_.SectionOf(address - pe_.imageBase);
    if (!section) return false;
    d.section = static_cast<std::uint16_t>(section);
    d.offset = address - pe_.imageBase - pe_.sections[section - 1].virtualAddress;
    return true;
  }

  void Static(const Stab& s) {
    StabName n = SplitStabName(s.text);
    dw::DataSymbol d;
    d.name = n.name;
    // The type is read before the address is checked, so a type defined in this record is still
    // seen when the variable itself is dropped.
    d.type = types_->Read(n.type);
    if (DataAddress(s.value, d)) unit_->statics.push_back(std::move(d));
  }

  void Global(const Stab& s) {
    StabName n = SplitStabName(s.text);
    dw::DataSymbol d;
    d.name = n.name;
    d.type = types_->Read(n.type);
    // The address comes from the linker's list rather than the record. The name with a leading
    // underscore is tried first, then the plain one; a global found under neither is left out.
    auto it = dataByName_.find("_" + n.name);
    if (it == dataByName_.end()) it = dataByName_.find(n.name);
    if (it != dataByName_.end() && DataAddress(it->second, d)) info.globals.push_back(std::move(d));
  }

  const PeSections& pe_;
  std::multimap<std::uint32_t, std::string> functionsAt_;
  std::map<std::string, std::uint32_t> dataByName_;
  int textSection_ = 1;
  std::uint32_t textStart_ = 0;
  dw::Module* unit_ = nullptr;
  std::uint32_t unitStart_ = 0;
  std::string unitSource_;
  bool inOtherFile_ = false;
  dw::Procedure* procedure_ = nullptr;
  std::uint32_t procedureStart_ = 0, blockEnd_ = 0;
  int lineCount_ = 0;
  std::vector<dw::Local> localRun_;
  std::unique_ptr<StabsTypes> types_;
};

}  // namespace

std::vector<dw::CoffSymbol> CoffSymbols(const PeSections& pe, const std::vector<LinkedSymbol>& symbols) {
  std::vector<dw::CoffSymbol> out;
  for (const LinkedSymbol& s : symbols) {
    if ((s.type != 1 && s.type != 2) || !IsSourceSymbol(s.name)) continue;
    std::uint32_t rva = s.address - pe.imageBase;
    int section = pe.SectionOf(rva);
    if (!section) continue;
    dw::CoffSymbol c;
    c.name = CName(s.name);
    c.section = static_cast<std::int16_t>(section);
    // The value is relative to the section, not the image: RVA 0x3010 in a section at 0x3000 is
    // stored as 0x10.
    c.value = rva - pe.sections[section - 1].virtualAddress;
    c.type = s.type == 2 ? dw::kCoffFunctionType : 0;
    c.storageClass = s.binding == 0 ? dw::kCoffStatic : dw::kCoffExternal;
    out.push_back(std::move(c));
  }
  std::stable_sort(out.begin(), out.end(), [](const dw::CoffSymbol& a, const dw::CoffSymbol& b) {
    return a.section != b.section ? a.section < b.section : a.value < b.value;
  });
  return out;
}

dw::CodeViewInfo StabsToCodeView(const PeSections& pe, const std::vector<Stab>& stabs,
                                 const std::vector<LinkedSymbol>& symbols) {
  Converter convert(pe, symbols);
  convert.Convert(stabs);
  // The member is not moved implicitly on return, so std::move is needed to avoid copying all the
  // modules and types.
  return std::move(convert.info);
}

DebugInfoResult AddProgramDebugInfo(std::string_view image, const std::vector<LinkedSymbol>& symbols) {
  DebugInfoResult r;
  PeSections pe = ReadPeSections(image);
  if (!pe.error.empty()) {
    r.error = pe.error;
    return r;
  }
  const PeSection* stab = pe.Find(".stab");
  const PeSection* stabstr = pe.Find(".stabstr");
  std::vector<Stab> stabs;
  // Stabs records refer to their texts by offsets into .stabstr, so both sections are needed.
  // Without them the list stays empty, and the linker's symbols are still passed to the writer.
  if (stab && stabstr) stabs = ReadStabs(pe.Bytes(image, *stab), pe.Bytes(image, *stabstr));
  dw::CodeViewInfo info = StabsToCodeView(pe, stabs, symbols);
  auto bytes = reinterpret_cast<const std::uint8_t*>(image.data());
  dw::WriteResult w = dw::AddDebugInformation(std::span<const std::uint8_t>(bytes, image.size()),
                                              CoffSymbols(pe, symbols), info);
  if (!w.ok) {
    r.error = "debug information not added: " + w.message;
    return r;
  }
  r.image.assign(w.bytes.begin(), w.bytes.end());
  return r;
}

}  // namespace vexal::toolchain
