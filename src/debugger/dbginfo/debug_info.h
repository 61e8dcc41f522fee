// The debug information of one debugging run: the program's and every loaded DLL's modules,
// line tables, functions with their locals, symbols, types and imports, with the lookups the
// debugger asks of them. It reads images through byte spans and the debuggee's memory through
// a callback, so it knows nothing of files or processes. It copies what it keeps, so the bytes
// need not outlive a read. Everything it holds is released together when the run ends (EndRun,
// or destruction).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debugger/dbginfo/debug_records.h"

namespace vexal::dbginfo {

// Reads `out.size()` bytes of the debuggee at `address`; false unless every byte was read.
using MemoryReader = std::function<bool(std::uint32_t address, std::span<std::uint8_t> out)>;

struct [[nodiscard]] ReadOutcome {
  bool ok = false;
  std::string message;  // for the user when !ok
};

struct LineAndAddress {
  std::uint16_t line = 0;
  std::uint32_t address = 0;
};

class DebugInfo {
 public:
  DebugInfo();

  // The program. `imageBase` is where the system loaded it (the header's preferred base when
  // not given). Fails when the file is not an image or has no COFF symbol table; the image is
  // still usable without CodeView (HasCodeView() tells).
  ReadOutcome ReadProgram(std::span<const std::uint8_t> file, const std::string& path,
                          std::optional<std::uint32_t> imageBase = std::nullopt,
                          bool attaching = false);
  // A DLL the debuggee loaded at `base`; returns the number of modules it added.
  std::uint32_t ReadDll(std::span<const std::uint8_t> file, std::uint32_t base,
                        const std::string& name, std::uint32_t debugInfoOffset = 0);
  // Once the process runs: finds each import's stub and the function its slot points to.
  void ResolveImportThunks(const MemoryReader& read);
  // Returns the entry function's module number (0 when none) and makes it the current module.
  std::uint32_t FindEntryFunction();
  // Drops every table; the module count becomes -1.
  void EndRun();

  // Messages gathered while reading (damaged parts skipped and the like), oldest first.
  const std::vector<std::string>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }

  // ---- State ----
  int ModuleCount() const { return moduleCount_; }  // -1 while nothing is loaded
  DbgModule* Module(std::uint32_t number);
  const DbgModule* Module(std::uint32_t number) const;
  const ImageState& Program() const { return program_; }
  bool HasCodeView() const { return program_.hasCodeView; }
  const std::vector<DbgImport>& Imports() const { return imports_; }
  const std::vector<DbgDll>& Dlls() const { return dlls_; }  // oldest first
  const SymbolHash& Globals() const { return globals_; }
  const DbgTypes& ProgramTypes() const { return types_; }
  // The types and globals of the image that defined a module.
  const DbgTypes& TypesOf(std::uint32_t module) const;
  std::uint32_t EntryAddress() const { return entryAddress_; }
  std::uint32_t CurrentModule() const { return currentModule_; }
  void SetCurrentModule(std::uint32_t module) { currentModule_ = module; }
  DbgFunction* Function(std::uint32_t module, std::uint32_t index);

  // ---- Lookups: 0 or null when nothing matches ----
  std::uint32_t ModuleOfAddress(std::uint32_t address) const;
  bool AnyModuleHolds(std::uint32_t address) const { return ModuleOfAddress(address) != 0; }
  std::uint16_t LineOfAddress(std::uint32_t address) const;
  LineAndAddress NearestLineWithCode(std::uint32_t module, std::uint16_t line) const;
  DbgFunction* FunctionOfAddress(std::uint32_t module, std::uint32_t address);
  bool BuildLineSlice(DbgFunction& function);
  // For code with COFF symbols only: one reused record named after the COFF function at or
  // after the address.
  DbgFunction* PseudoFunction(std::uint32_t address);
  std::string FunctionNameAtOrAfter(std::uint32_t address);
  const DbgDll* DllOfAddress(std::uint32_t address) const;
  std::uint32_t ModuleOfSourceFile(std::string_view path) const;
  const DbgSymbol* FindSymbol(std::string_view name) const;
  const DbgSymbol* FindStringConstant(std::string_view name) const;
  DbgFunction* FindFunction(std::string_view name);
  static const DbgLocal* FindLocal(const DbgFunction& function, std::string_view name);
  const DbgImport* ImportByThunk(std::uint32_t address) const;
  const DbgImport* ImportByTarget(std::uint32_t address) const;
  std::optional<std::uint32_t> CoffSymbolAddress(std::string_view name) const;

 private:
  struct ImageTables {
    ImageState* image;
    DbgTypes* types;
    SymbolHash* globals;
    int dll;
  };
  bool ReadImage(std::span<const std::uint8_t> file, const std::string& path, ImageTables t,
                 bool withImports);
  void DecodeCodeView(std::span<const std::uint8_t> data, const std::string& path, ImageTables t);
  void IndexModule(DbgModule& m);
  void RebuildAddressIndex();
  std::optional<std::uint32_t> CoffAddress(const ImageState& image, const CoffSymbolView& s) const;
  std::uint32_t CoffSectionBase(const ImageState& image, std::int16_t section) const;
  const std::vector<CoffSymbolView>& SortedCoffFunctions();
  void Note(std::string message);

  ImageState program_;
  DbgTypes types_;
  SymbolHash globals_;
  std::vector<DbgModule> modules_;  // entry 0 holds no module
  int moduleCount_ = -1;
  std::vector<DbgImport> imports_;
  std::vector<DbgDll> dlls_;
  std::uint32_t entryAddress_ = 0;
  std::uint32_t currentModule_ = 0;
  std::vector<std::string> messages_;
  DbgFunction pseudo_;
  // Indexes for the lookups, rebuilt whenever modules are added.
  struct Range {
    std::uint32_t start, end, module;
  };
  std::vector<Range> byAddress_;          // ascending start
  std::vector<std::uint32_t> maxEnd_;     // running maximum of `end` over byAddress_
  std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> functionsByName_;
  std::vector<CoffSymbolView> sortedCoff_;
  bool sortedCoffBuilt_ = false;
};

}  // namespace vexal::dbginfo
