// Reading the program and its DLLs into the run's tables, resolving import stubs, finding the
// entry function, and dropping everything at the end of the run.
#include "debugger/dbginfo/debug_info.h"

#include <algorithm>

#include "debugger/dbginfo/pe_image.h"

namespace vexal::dbginfo {

namespace {
// Holds the state of one debugging run: the program's image, types and global symbols, a list of
// DLLs with their own, and a module table shared by all. ReadProgram clears everything before it
// reads, so DLLs have to be added after it. Both go through ReadImage, which needs the image base
// set beforehand, and both then rebuild the address and name indexes over all modules.
// ResolveImportThunks and FindEntryFunction work on what the program left behind.
constexpr std::size_t kMostMessages = 64;
constexpr std::uint32_t kDebugTypeCoff = 1, kDebugTypeCodeView = 2, kDebugTypeMisc = 4;
}  // namespace

DebugInfo::DebugInfo() { EndRun(); }

void DebugInfo::Note(std::string message) {
  // After 64 messages one closing line is added. The size is then 65, neither branch matches, and
  // further messages are dropped.
  if (messages_.size() < kMostMessages) {
    messages_.push_back(std::move(message));
  } else if (messages_.size() == kMostMessages) {
    messages_.push_back("Further damage in the debug information was not reported");
  }
}

void DebugInfo::EndRun() {
  program_ = ImageState();
  types_.Clear();
  globals_ = SymbolHash();
  modules_.clear();
  modules_.shrink_to_fit();
  // Slot 0 is kept as a placeholder so that module numbers, which start at 1, index the table
  // directly.
  modules_.resize(1);
  // Tells "nothing read" from 0, which stands for an image without modules.
  moduleCount_ = -1;
  imports_.clear();
  dlls_.clear();
  entryAddress_ = 0;
  currentModule_ = 0;
  pseudo_ = DbgFunction();
  byAddress_.clear();
  maxEnd_.clear();
  functionsByName_.clear();
  sortedCoff_.clear();
  sortedCoffBuilt_ = false;
  messages_.clear();
}

bool DebugInfo::ReadImage(std::span<const std::uint8_t> bytes, const std::string& path,
                          ImageTables t, bool withImports) {
  ByteView file(bytes);
  std::string error;
  auto headers = ReadPeHeaders(file, error);
  if (!headers) {
    Note(error);
    return false;
  }
  ImageState& image = *t.image;
  const PeHeaders& h = *headers;
  if (h.sectionsCut) Note("The section table of " + path + " runs past the end of the file");
  image.fileSize = static_cast<std::uint32_t>(bytes.size());
  image.baseOfCode = h.baseOfCode;
  image.entryPoint = h.entryPoint;
  image.sizeOfCode = h.sizeOfCode;
  image.sizeOfImage = h.sizeOfImage;
  // Header fields are relative to the image base, which the caller has set to the actual load
  // address or the preferred one.
  image.codeStart = image.imageBase + h.baseOfCode;
  image.codeEnd = image.codeStart + h.sizeOfCode;
  image.dataStart = image.imageBase + h.baseOfData;
  image.dataEnd = image.dataStart + h.sizeOfInitializedData + h.sizeOfUninitializedData;
  image.sections = h.sections;
  image.coff = ReadCoffTable(file, h, messages_);
  // Imports are taken for the program only; a DLL read later must not replace them.
  if (withImports) imports_ = ReadImports(file, h);
  image.debugDirectory = ReadDebugDirectory(file, h);
  bool codeViewRead = false;
  for (const DebugDirectoryEntry& d : image.debugDirectory) {
    if (d.type == kDebugTypeCoff && image.coff.count) image.coff.debugPointer = d.pointerToRawData;
    if (d.type == kDebugTypeMisc && file.U32(d.pointerToRawData) == std::optional<std::uint32_t>(1)) {
      if (auto name = file.CString(std::size_t{d.pointerToRawData} + 12, 260)) image.exeName = *name;
    }
    // Only the first CodeView entry with data is used, and the flag is set before the range check,
    // so a damaged first entry is not replaced by a later one. Either way the image still counts
    // as read.
    if (d.type == kDebugTypeCodeView && d.sizeOfData != 0 && !codeViewRead) {
      codeViewRead = true;
      if (d.pointerToRawData >= bytes.size()) {
        Note("Damaged debug information in " + path + ": the CodeView data lies outside the file");
        continue;
      }
      // The subtraction relies on the check above. Data at 900 with a stated size of 200 in a file
      // of 1000 bytes is cut to 100 and still decoded.
      std::size_t size = std::min<std::size_t>(d.sizeOfData, bytes.size() - d.pointerToRawData);
      if (size < d.sizeOfData)
        Note("Damaged debug information in " + path + ": the CodeView data runs past the end of the file");
      DecodeCodeView(bytes.subspan(d.pointerToRawData, size), path, t);
    }
  }
  return true;
}

ReadOutcome DebugInfo::ReadProgram(std::span<const std::uint8_t> file, const std::string& path,
                                   std::optional<std::uint32_t> imageBase, bool attaching) {
  EndRun();
  ReadOutcome out;
  std::string error;
  auto headers = ReadPeHeaders(ByteView(file), error);
  if (!headers) {
    out.message = error;
    return out;
  }
  // Without a COFF symbol table the program is refused here, before the run's tables are filled,
  // even if it carries other debug data.
  if (headers->symbolTable == 0 || headers->symbolCount == 0) {
    out.message = attaching ? "Impossible to attach\nNo debug information in executable"
                            : "No debugging information in " + path;
    return out;
  }
  program_.imageBase = imageBase.value_or(headers->preferredBase);
  moduleCount_ = 0;
  if (!ReadImage(file, path, {&program_, &types_, &globals_, -1}, true)) {
    out.message = messages_.empty() ? "Unrecognized file format" : messages_.back();
    return out;
  }
  RebuildAddressIndex();
  out.ok = true;
  return out;
}

std::uint32_t DebugInfo::ReadDll(std::span<const std::uint8_t> file, std::uint32_t base,
                                 const std::string& name, std::uint32_t debugInfoOffset) {
  if (moduleCount_ < 0) moduleCount_ = 0;
  DbgDll dll;
  dll.base = base;
  dll.debugInfoOffset = debugInfoOffset;
  dll.path = name;
  dll.image.imageBase = base;
  // The DLL's modules store this position while it is being read, so it must equal the slot that
  // push_back fills below. That is why the DLL is added even when reading fails.
  int index = static_cast<int>(dlls_.size());
  std::uint32_t before = static_cast<std::uint32_t>(moduleCount_);
  if (ReadImage(file, name, {&dll.image, &dll.types, &dll.globals, index}, false)) {
    dll.sizeOfImage = dll.image.sizeOfImage;
    dll.end = base + dll.image.sizeOfImage;
    dll.exeName = dll.image.exeName;
  }
  dll.modulesAdded = static_cast<std::uint32_t>(moduleCount_) - before;
  // With 5 modules before and 8 after, 3 were added and the first is number 6.
  dll.firstModule = dll.modulesAdded ? before + 1 : 0;
  dlls_.push_back(std::move(dll));
  RebuildAddressIndex();
  return dlls_.back().modulesAdded;
}

void DebugInfo::ResolveImportThunks(const MemoryReader& read) {
  if (program_.coff.count && !program_.coff.stringsValid) {
    Note("Incorrect length of string table");
    return;
  }
  auto read32 = [&](std::uint32_t address) -> std::optional<std::uint32_t> {
    std::uint8_t b[4];
    if (!read(address, b)) return std::nullopt;
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  };
  for (std::uint32_t i = 0; i < program_.coff.count;) {
    auto s = CoffSymbolAt(program_.coff, i);
    // Auxiliary records occupy places in the same table: a symbol at 10 with two of them is
    // followed by the next symbol at 13.
    i += 1 + s->auxCount;
    if (s->name.empty() || s->name[0] != '_') continue;
    // "_Sleep@4" gives cut "_Sleep" and bare "Sleep", and an import may be listed under either. A
    // name without '@' is kept whole, as find then returns npos.
    std::string cut = s->name.substr(0, s->name.find('@'));
    std::string_view bare = std::string_view(cut).substr(1);
    for (DbgImport& imp : imports_) {
      // A nonzero thunk marks an import as resolved, so the first stub that checks out is kept.
      if (imp.thunk || (imp.name != cut && imp.name != bare)) continue;
      auto thunk = CoffAddress(program_, *s);
      if (!thunk) continue;
      // A stub is "jmp dword ptr [slot]": FF 25 and the slot's address.
      std::uint8_t op[2];
      if (!read(*thunk, op) || op[0] != 0xFF || op[1] != 0x25) continue;
      auto slotAddress = read32(*thunk + 2);
      auto target = slotAddress ? read32(*slotAddress) : std::nullopt;
      if (!target) continue;
      imp.thunk = *thunk;
      // Receives the value read from the slot, not the slot's own address.
      imp.slot = *target;
    }
  }
}

std::uint32_t DebugInfo::FindEntryFunction() {
  const DbgSymbol* s = nullptr;
  // The order sets the preference when several of these names exist, and only the program's own
  // globals are searched.
  for (const char* name : {"_WinMain@16", "_main", "_MAIN__"}) {
    s = globals_.Find(name);
    if (s) {
      program_.fortranEntry = std::string_view(name) == "_MAIN__";
      break;
    }
  }
  if (!s) {
    Note("Impossible to find the entry point. No debug information");
    program_.coff = CoffTable();
    sortedCoff_.clear();
    sortedCoffBuilt_ = false;
    return 0;
  }
  entryAddress_ = s->value;
  std::uint32_t m = ModuleOfAddress(s->value);
  // If no module covers the function found, the entry point from the image header is tried
  // instead.
  if (m == 0) m = ModuleOfAddress(program_.imageBase + program_.entryPoint);
  if (m == 0) {
    Note("Impossible to find the entry point (_mainCRTStartup)");
    return 0;
  }
  currentModule_ = m;
  return m;
}

// Valid numbers run from 1 to moduleCount_. The pointer is into a vector that grows with each
// image that adds modules, so it must not be kept across ReadDll.
DbgModule* DebugInfo::Module(std::uint32_t number) {
  if (number == 0 || moduleCount_ <= 0 || number > static_cast<std::uint32_t>(moduleCount_)) return nullptr;
  return &modules_[number];
}

const DbgModule* DebugInfo::Module(std::uint32_t number) const {
  return const_cast<DebugInfo*>(this)->Module(number);
}

DbgFunction* DebugInfo::Function(std::uint32_t module, std::uint32_t index) {
  DbgModule* m = Module(module);
  if (!m || index >= m->functions.size()) return nullptr;
  return &m->functions[index];
}

// Type indices mean something only within their own image, so the module decides which table
// applies. Unknown modules get the program's.
const DbgTypes& DebugInfo::TypesOf(std::uint32_t module) const {
  const DbgModule* m = Module(module);
  if (m && m->inDll && m->dll >= 0 && static_cast<std::size_t>(m->dll) < dlls_.size())
    return dlls_[m->dll].types;
  return types_;
}

void DebugInfo::IndexModule(DbgModule& m) {
  // The index is a permutation and the lines themselves stay put: addresses 0x30, 0x10, 0x20 give
  // 1, 2, 0. The stable sort keeps equal addresses in their recorded order.
  m.linesByAddress.resize(m.lineAddress.size());
  for (std::uint32_t i = 0; i < m.linesByAddress.size(); ++i) m.linesByAddress[i] = i;
  std::stable_sort(m.linesByAddress.begin(), m.linesByAddress.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return m.lineAddress[a] < m.lineAddress[b]; });
  // Sorted through indices as well, because global symbols refer to functions by their position in
  // m.functions.
  m.functionsByStart.resize(m.functions.size());
  for (std::uint32_t i = 0; i < m.functionsByStart.size(); ++i) m.functionsByStart[i] = i;
  std::stable_sort(m.functionsByStart.begin(), m.functionsByStart.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return m.functions[a].start < m.functions[b].start; });
}

void DebugInfo::RebuildAddressIndex() {
  byAddress_.clear();
  for (int n = 1; n <= moduleCount_; ++n) {
    const DbgModule& m = modules_[n];
    if (m.codeEnd > m.codeStart) byAddress_.push_back({m.codeStart, m.codeEnd, static_cast<std::uint32_t>(n)});
  }
  std::stable_sort(byAddress_.begin(), byAddress_.end(),
                   [](const Range& a, const Range& b) { return a.start < b.start; });
  maxEnd_.resize(byAddress_.size());
  std::uint32_t top = 0;
  // Running maximum of the range ends, needed because ranges may overlap: 0x1000-0x5000 and
  // 0x2000-0x3000 give 0x5000 twice. A backward search can stop once the address is not below this
  // value.
  for (std::size_t i = 0; i < byAddress_.size(); ++i) maxEnd_[i] = top = std::max(top, byAddress_[i].end);
  functionsByName_.clear();
  for (int n = 1; n <= moduleCount_; ++n) {
    const DbgModule& m = modules_[n];
    for (std::uint32_t i = 0; i < m.functions.size(); ++i) {
      std::string_view name = m.functions[i].name;
      // One leading underscore and everything from the first '@' are removed, so "_main@8" is
      // filed as "main".
      if (!name.empty() && name[0] == '_') name.remove_prefix(1);
      name = name.substr(0, name.find('@'));
      // try_emplace keeps the first entry, so for a repeated name the lowest module number wins.
      functionsByName_.try_emplace(std::string(name), static_cast<std::uint32_t>(n), i);
    }
  }
}

}  // namespace vexal::dbginfo
