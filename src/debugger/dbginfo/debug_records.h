// The records the debugger keeps for a run: modules with their lines and functions, locals,
// symbols, imports and loaded DLLs. Modules are numbered from 1; functions are referred to by
// module number and position, so nothing holds a pointer into a table that may grow.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/dbginfo/dbg_types.h"
#include "debugger/dbginfo/symbol_hash.h"

namespace vexal::dbginfo {

inline constexpr std::uint16_t kLocalInRegister = 2;

struct DbgLocal {
  std::string name;
  std::int32_t value = 0;       // frame offset from EBP, or the CodeView register number
  std::uint16_t type = 0;
  std::uint16_t flags = 0;      // kLocalInRegister for a register variable
  bool InRegister() const { return (flags & kLocalInRegister) != 0; }
};

struct LineSlice {
  bool built = false;
  std::size_t first = 0;        // index into the module's line arrays
  std::uint16_t count = 0;
};

struct DbgFunction {
  std::string name;
  std::uint32_t module = 0;
  std::uint32_t start = 0, bodyStart = 0, bodyEnd = 0, end = 0;  // run-time addresses
  std::uint16_t kind = 0;       // 0x204 static, 0x205 global
  LineSlice lineSlice;
  std::vector<DbgLocal> locals;
  std::uint16_t currentLine = 0;
  std::uint32_t samplesInside = 0;
  std::uint32_t samplesInChain = 0;
};

struct DbgModule {
  std::string name;
  std::uint32_t codeStart = 0, codeSize = 0, codeEnd = 0;
  std::string sourceFile;
  std::uint32_t number = 0;
  std::vector<std::uint32_t> lineAddress;  // in file order
  std::vector<std::uint16_t> lineNumber;
  std::vector<DbgFunction> functions;      // in file order
  SymbolHash statics;
  SymbolHash constants;
  std::uintptr_t editorWindow = 0;         // set by the debugger windows
  bool inDll = false;
  int dll = -1;                            // index into the DLL list when inDll
  // Lookup indexes built after reading.
  std::vector<std::uint32_t> linesByAddress;    // line entry indexes, ascending address
  std::vector<std::uint32_t> functionsByStart;  // function indexes, ascending start
};

struct DbgImport {
  std::string name;
  std::string dllName;
  std::uint32_t slot = 0;       // the imported function's address, once resolved
  std::uint32_t thunk = 0;      // the program's stub that jumps through the slot
};

struct Section {
  std::string name;
  std::uint32_t virtualAddress = 0, virtualSize = 0, rawSize = 0, rawPointer = 0;
};

struct DebugDirectoryEntry {
  std::uint32_t characteristics = 0, timeDateStamp = 0;
  std::uint16_t majorVersion = 0, minorVersion = 0;
  std::uint32_t type = 0, sizeOfData = 0, addressOfRawData = 0, pointerToRawData = 0;
};

// The COFF symbol table of one image, copied out of the file.
struct CoffTable {
  std::vector<std::uint8_t> symbols;   // 18 bytes each
  std::vector<std::uint8_t> strings;   // the string table, its length word included
  std::uint32_t count = 0;
  std::uint32_t debugPointer = 0;      // from a COFF debug directory entry
  bool stringsValid = false;
};

struct CoffSymbolView {
  std::string name;
  std::uint32_t value = 0;
  std::int16_t section = 0;
  std::uint16_t type = 0;
  std::uint8_t storageClass = 0;
  std::uint8_t auxCount = 0;
};

// What the headers of one image say, with its load address.
struct ImageState {
  std::uint32_t imageBase = 0;
  std::uint32_t fileSize = 0;
  std::uint32_t baseOfCode = 0, entryPoint = 0, sizeOfCode = 0, sizeOfImage = 0;
  std::uint32_t codeStart = 0, codeEnd = 0, dataStart = 0, dataEnd = 0;
  std::vector<Section> sections;
  CoffTable coff;
  bool hasCodeView = false;
  bool fortranEntry = false;
  std::uint32_t moduleBase = 0;
  std::vector<DebugDirectoryEntry> debugDirectory;
  std::string exeName;
  // Run-time address of an offset in section `segment` (1-based); nullopt for a bad segment.
  std::optional<std::uint32_t> SegmentAddress(std::uint32_t segment, std::uint32_t offset) const {
    if (segment == 0 || segment > sections.size()) return std::nullopt;
    return imageBase + sections[segment - 1].virtualAddress + offset;
  }
};

struct DbgDll {
  std::uint32_t base = 0, sizeOfImage = 0, end = 0;
  std::uint32_t debugInfoOffset = 0;
  std::string path;
  std::string exeName;
  std::uint32_t samples = 0;
  std::uint32_t modulesAdded = 0;
  std::uint32_t firstModule = 0;  // number of its first module, 0 when none
  ImageState image;
  DbgTypes types;
  SymbolHash globals;
};

}  // namespace vexal::dbginfo
