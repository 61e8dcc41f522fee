// The questions the debugger asks of the tables: which module, line, function, DLL, symbol or
// import belongs to an address or a name. Address lookups use sorted indexes (logarithmic);
// name lookups use hash tables.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/dbginfo/pe_image.h"

namespace vexal::dbginfo {

namespace {
// Answers address and name queries from tables filled elsewhere, mostly without changing them; the
// exceptions are the cached line slice of a function, the sorted COFF list and one reused pseudo
// function. Address queries usually narrow in two steps, first to a module and then to a line or
// function inside it. Name queries for symbols and string constants depend on the current module.
// Code known only by its COFF symbols is served by separate queries that work on offsets from the
// program's first section.
constexpr std::uint32_t kNearestStart = 70000;
constexpr std::size_t kPseudoNameLimit = 127;
constexpr std::size_t kBaseNameLimit = 99;

// Reduces a path to a lower-case name without directory or extension, so "C:\src\Main.cpp" gives
// "main". The directory goes first so that a dot in a folder name is not taken for the extension.
// Names that agree in their first 99 characters come out equal.
std::string BaseName(std::string_view path) {
  std::size_t slash = path.find_last_of("\\/:");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  std::string out(path.substr(0, kBaseNameLimit));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// Module ranges may overlap, so the nearest start alone does not decide. With module 2 at 100-500
// and module 3 at 200-300, address 400 first meets module 3, which ends too early, and then finds
// module 2.
std::uint32_t DebugInfo::ModuleOfAddress(std::uint32_t address) const {
  // The last range starting at or before the address, then back over earlier ranges that
  // may still reach it; of all that hold it, the lowest module number wins.
  auto it = std::upper_bound(byAddress_.begin(), byAddress_.end(), address,
                             [](std::uint32_t a, const Range& r) { return a < r.start; });
  std::uint32_t best = 0;
  for (std::size_t i = static_cast<std::size_t>(it - byAddress_.begin()); i-- > 0;) {
    // maxEnd_[i] covers entry i and everything before it, so once it is not above the address no
    // earlier range can hold it.
    if (maxEnd_[i] <= address) break;
    const Range& r = byAddress_[i];
    if (address < r.end && (best == 0 || r.module < best)) best = r.module;
  }
  return best;
}

std::uint16_t DebugInfo::LineOfAddress(std::uint32_t address) const {
  const DbgModule* m = Module(ModuleOfAddress(address));
  if (!m || m->linesByAddress.empty()) return 0;
  // The last line entry at or before the address.
  auto it = std::upper_bound(m->linesByAddress.begin(), m->linesByAddress.end(), address,
                             [&](std::uint32_t a, std::uint32_t i) { return a < m->lineAddress[i]; });
  // The address lies in the module but before its first line entry.
  if (it == m->linesByAddress.begin()) return 0;
  return m->lineNumber[*(it - 1)];
}

LineAndAddress DebugInfo::NearestLineWithCode(std::uint32_t module, std::uint16_t line) const {
  const DbgModule* m = Module(module);
  LineAndAddress best;
  if (!m) return best;
  // Two 16-bit line numbers differ by at most 65535, so this start value lets the first entry win
  // whatever its distance. A tie keeps the entry that comes first in file order.
  std::uint32_t distance = kNearestStart;
  for (std::size_t i = 0; i < m->lineNumber.size(); ++i) {
    std::uint32_t d = static_cast<std::uint32_t>(std::abs(int{m->lineNumber[i]} - int{line}));
    if (d < distance) {
      distance = d;
      best = {m->lineNumber[i], m->lineAddress[i]};
      if (d == 0) break;
    }
  }
  return best;
}

// Only the function with the nearest start at or below the address is tested. An exact hit on a
// start is accepted without looking at the end, so a function of zero length is still found by its
// start.
DbgFunction* DebugInfo::FunctionOfAddress(std::uint32_t module, std::uint32_t address) {
  DbgModule* m = Module(module);
  if (!m || m->functionsByStart.empty()) return nullptr;
  auto it = std::upper_bound(m->functionsByStart.begin(), m->functionsByStart.end(), address,
                             [&](std::uint32_t a, std::uint32_t i) { return a < m->functions[i].start; });
  // Among functions starting at the same place the first in file order comes first.
  for (auto i = it; i != m->functionsByStart.begin();) {
    --i;
    DbgFunction& f = m->functions[*i];
    if (f.start == address) {
      while (i != m->functionsByStart.begin() && m->functions[*(i - 1)].start == address) --i;
      return &m->functions[*i];
    }
    if (address < f.end) return &f;
    break;
  }
  return nullptr;
}

// Caches the run of line entries that belongs to a function, as a position and a count into the
// module's arrays. It scans in file order and stops at the first entry at or past the function's
// end. A failure is not cached, so a later call scans again.
bool DebugInfo::BuildLineSlice(DbgFunction& f) {
  if (f.lineSlice.built) return f.lineSlice.count != 0;
  DbgModule* m = Module(f.module);
  if (!m) return false;
  std::size_t i = 0;
  while (i < m->lineAddress.size() && m->lineAddress[i] < f.start) ++i;
  if (i == m->lineAddress.size()) return false;
  std::size_t n = 0;
  while (i + n < m->lineAddress.size() && m->lineAddress[i + n] < f.end && n < 0xFFFF) ++n;
  if (n == 0) return false;
  // The count is 16 bits wide, which is why the scan above stops at 0xFFFF entries.
  f.lineSlice = {true, i, static_cast<std::uint16_t>(n)};
  return true;
}

std::uint32_t DebugInfo::CoffSectionBase(const ImageState& image, std::int16_t section) const {
  if (section < 1 || static_cast<std::size_t>(section) > image.sections.size()) return 0;
  return image.sections[section - 1].virtualAddress;
}

std::optional<std::uint32_t> DebugInfo::CoffAddress(const ImageState& image,
                                                    const CoffSymbolView& s) const {
  // Section numbers below 1 mark undefined, absolute or debugging symbols, which have no place in
  // the image. The test is made here because CoffSectionBase answers 0 for them, which would look
  // like a real base.
  if (s.section < 1 || static_cast<std::size_t>(s.section) > image.sections.size()) return std::nullopt;
  return image.imageBase + CoffSectionBase(image, s.section) + s.value;
}

// Built on first use and kept; the sort is stable, so symbols with equal values stay in table
// order.
const std::vector<CoffSymbolView>& DebugInfo::SortedCoffFunctions() {
  if (!sortedCoffBuilt_) {
    sortedCoffBuilt_ = true;
    for (std::uint32_t i = 0; i < program_.coff.count;) {
      auto s = CoffSymbolAt(program_.coff, i);
      // Auxiliary records take up slots in the same table and must be stepped over, or their bytes
      // would be read as symbols. The loop bound guarantees that s holds a value.
      i += 1 + s->auxCount;
      // Storage class 2 is an external symbol; section 1 is the one whose base the callers
      // subtract.
      if (s->section == 1 && s->storageClass == 2) sortedCoff_.push_back(*s);
    }
    std::stable_sort(sortedCoff_.begin(), sortedCoff_.end(),
                     [](const CoffSymbolView& a, const CoffSymbolView& b) { return a.value < b.value; });
  }
  return sortedCoff_;
}

// Takes the first symbol in table order, not the closest by value, whose offset is at or past the
// wanted one. The result points at a member that the next successful call overwrites, so callers
// must not keep it.
DbgFunction* DebugInfo::PseudoFunction(std::uint32_t address) {
  std::uint32_t base = program_.imageBase + CoffSectionBase(program_, 1);
  if (address < base) return nullptr;
  std::uint32_t wanted = address - base;
  for (std::uint32_t i = 0; i < program_.coff.count;) {
    auto s = CoffSymbolAt(program_.coff, i);
    i += 1 + s->auxCount;
    if (s->section != 1 || s->value < wanted) continue;
    pseudo_ = DbgFunction();
    pseudo_.name = s->name.substr(0, kPseudoNameLimit);
    pseudo_.start = pseudo_.bodyStart = address;
    pseudo_.end = pseudo_.bodyEnd = address;
    // The index already stands on the next primary symbol, whose address becomes the end. Without
    // such a symbol, or without a valid section for it, the end stays at the address itself.
    if (auto after = CoffSymbolAt(program_.coff, i))
      if (auto end = CoffAddress(program_, *after)) pseudo_.end = pseudo_.bodyEnd = *end;
    return &pseudo_;
  }
  return nullptr;
}

std::string DebugInfo::FunctionNameAtOrAfter(std::uint32_t address) {
  std::uint32_t base = program_.imageBase + CoffSectionBase(program_, 1);
  if (address < base) return {};
  std::uint32_t wanted = address - base;
  const auto& sorted = SortedCoffFunctions();
  auto it = std::lower_bound(sorted.begin(), sorted.end(), wanted,
                             [](const CoffSymbolView& s, std::uint32_t v) { return s.value < v; });
  // Names that begin with ".text" denote the section rather than a function, so the search moves
  // on to the next one.
  for (; it != sorted.end(); ++it)
    if (it->name.rfind(".text", 0) != 0) return it->name;
  return {};
}

const DbgDll* DebugInfo::DllOfAddress(std::uint32_t address) const {
  // Newest first, so when ranges overlap the DLL added last is the one reported.
  for (auto it = dlls_.rbegin(); it != dlls_.rend(); ++it)
    if (it->base <= address && address < it->end) return &*it;
  return nullptr;
}

// Directory and extension are ignored on both sides, so the lowest-numbered module with the same
// base name wins, even for "main.c" against "main.cpp".
std::uint32_t DebugInfo::ModuleOfSourceFile(std::string_view path) const {
  std::string wanted = BaseName(path);
  for (int n = 1; n <= moduleCount_; ++n)
    if (!modules_[n].sourceFile.empty() && BaseName(modules_[n].sourceFile) == wanted)
      return static_cast<std::uint32_t>(n);
  return 0;
}

// The current module's statics hide globals of the same name. Inside a DLL the search ends with
// that DLL's own globals; otherwise it goes on to the program's globals and then to the DLLs,
// newest first.
const DbgSymbol* DebugInfo::FindSymbol(std::string_view name) const {
  const DbgModule* current = Module(currentModule_);
  if (current)
    if (const DbgSymbol* s = current->statics.Find(name)) return s;
  if (current && current->inDll && current->dll >= 0 && static_cast<std::size_t>(current->dll) < dlls_.size())
    return dlls_[current->dll].globals.Find(name);
  if (const DbgSymbol* s = globals_.Find(name)) return s;
  for (auto it = dlls_.rbegin(); it != dlls_.rend(); ++it)
    if (const DbgSymbol* s = it->globals.Find(name)) return s;
  return nullptr;
}

const DbgSymbol* DebugInfo::FindStringConstant(std::string_view name) const {
  const DbgModule* current = Module(currentModule_);
  return current ? current->constants.Find(name) : nullptr;
}

DbgFunction* DebugInfo::FindFunction(std::string_view name) {
  auto it = functionsByName_.find(std::string(name));
  if (it == functionsByName_.end()) return nullptr;
  // The map stores a module number and a position, and the pointer is looked up afresh because the
  // tables may have grown since.
  return Function(it->second.first, it->second.second);
}

const DbgLocal* DebugInfo::FindLocal(const DbgFunction& function, std::string_view name) {
  for (const DbgLocal& l : function.locals)
    if (l.name == name) return &l;
  return nullptr;
}

const DbgImport* DebugInfo::ImportByThunk(std::uint32_t address) const {
  // A zero thunk means the stub has not been found, so it must not match address 0. ImportByTarget
  // treats a zero slot the same way.
  for (const DbgImport& i : imports_)
    if (i.thunk && i.thunk == address) return &i;
  return nullptr;
}

const DbgImport* DebugInfo::ImportByTarget(std::uint32_t address) const {
  for (const DbgImport& i : imports_)
    if (i.slot && i.slot == address) return &i;
  return nullptr;
}

std::optional<std::uint32_t> DebugInfo::CoffSymbolAddress(std::string_view name) const {
  for (std::uint32_t i = 0; i < program_.coff.count;) {
    auto s = CoffSymbolAt(program_.coff, i);
    i += 1 + s->auxCount;
    // The first symbol of that name settles the answer, even when its section gives it no address.
    if (s->name == name) return CoffAddress(program_, *s);
  }
  return std::nullopt;
}

}  // namespace vexal::dbginfo
