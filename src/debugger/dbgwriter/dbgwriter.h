// Writes the debug information the debugger reads: NB09 CodeView 4 data (modules, source lines,
// procedures with their locals and parameters, globals, statics, string constants, types), COFF
// symbol tables, and PE32 images that carry them. Two uses: the linker driver adds debug
// information to an image another linker made (AddDebugInformation), and the tests build small
// complete images as fixtures (BuildImage). The layout choices are in FORMAT.md beside this file.
//
// All code and data offsets given here are relative to the start of the section they lie in;
// section numbers are 1-based, in the order of the image's section table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/dbgwriter/type_table.h"

namespace vexal::dbgwriter {

// ---- CodeView content -------------------------------------------------------------------

enum class CallingConvention { Cdecl, Stdcall };

// The external name the C compiler gives a function: "_name" for cdecl, "_name@N" for stdcall
// with N bytes of arguments. Procedure records and COFF function symbols carry this form.
std::string DecorateProcedureName(std::string_view name, CallingConvention convention,
                                  std::uint32_t argumentBytes = 0);

struct Local {
  std::string name;
  std::uint16_t type = 0x74;      // type index
  std::int32_t frameOffset = 0;   // from EBP: parameters positive (8, 12, ...), locals negative
  bool inRegister = false;        // when set, `registerNumber` holds the variable instead
  std::uint16_t registerNumber = 0;  // CodeView register number (e.g. 17 = EAX ... 24 = EDI)
};

struct Procedure {
  std::string name;               // decorated, see DecorateProcedureName
  bool global = true;             // S_GPROC32 when set, S_LPROC32 (static function) otherwise
  std::uint16_t section = 1;      // the code section
  std::uint32_t offset = 0;       // start, relative to the section
  std::uint32_t length = 0;       // bytes of code
  std::uint32_t debugStart = 0;   // body start (after the prologue), relative to `offset`
  std::uint32_t debugEnd = 0;     // body end (before the epilogue), relative to `offset`
  std::uint16_t type = 0;         // procedure type index (0 when unknown)
  std::vector<Local> locals;      // parameters and locals, in declaration order
};

struct DataSymbol {
  std::string name;               // as written in the source (not decorated)
  std::uint16_t section = 2;      // the data section
  std::uint32_t offset = 0;       // relative to the section
  std::uint16_t type = 0x74;
};

struct StringConstant {
  std::string name;
  std::string text;               // at most 65535 bytes
};

struct LineEntry {
  std::uint32_t offset = 0;       // code offset, relative to the module's code section
  std::uint16_t line = 0;
};

struct Module {
  std::string name;               // e.g. the object file "hello.obj"
  std::string sourceFile;         // e.g. "C:\\src\\hello.c"
  std::uint16_t codeSection = 1;
  std::uint32_t codeOffset = 0;   // the module's code, relative to the section
  std::uint32_t codeSize = 0;     // 0: the module has no code (its line table is written empty)
  std::vector<LineEntry> lines;   // ascending by offset
  std::vector<Procedure> procedures;
  std::vector<DataSymbol> statics;  // file-scope and function-scope statics (S_LDATA32)
  std::vector<StringConstant> constants;
};

struct CodeViewInfo {
  std::vector<Module> modules;    // module numbers are 1-based in this order
  std::vector<DataSymbol> globals;  // S_GDATA32
  std::vector<DataSymbol> publics;  // S_PUB32
  TypeTable types;
  std::string signature = "NB09"; // 4 bytes; other values only to test the reader
};

// The NB09 data: signature, subsection directory and subsections.
std::vector<std::uint8_t> EncodeCodeView(const CodeViewInfo& info);

// ---- COFF symbol table --------------------------------------------------------------------

inline constexpr std::uint8_t kCoffExternal = 2;
inline constexpr std::uint8_t kCoffStatic = 3;
inline constexpr std::uint16_t kCoffFunctionType = 0x20;

struct CoffSymbol {
  std::string name;               // any length; long names go to the string table
  std::uint32_t value = 0;        // relative to the section
  std::int16_t section = 1;       // 1-based; 0 undefined, -1 absolute, -2 debug
  std::uint16_t type = kCoffFunctionType;
  std::uint8_t storageClass = kCoffExternal;
  std::uint8_t auxCount = 0;      // auxiliary entries written as zeros after the symbol
};

// The symbol table (18 bytes per entry) followed by its string table.
std::vector<std::uint8_t> EncodeCoffSymbols(const std::vector<CoffSymbol>& symbols);

// ---- Images ---------------------------------------------------------------------------------

struct WriteResult {
  bool ok = false;
  std::string message;            // why it failed, for the user
  std::vector<std::uint8_t> bytes;
};

// Adds a ".debug" section holding a debug directory with one CodeView entry and the NB09 data,
// and a COFF symbol table at the end of the file, to a PE32 image made by another linker. When
// the header block has no room for one more section header it grows by one file-alignment
// block and the sections' bytes move behind it. An existing COFF symbol table or debug
// directory is replaced (the old bytes stay in the file, unreferenced).
WriteResult AddDebugInformation(std::span<const std::uint8_t> image,
                                const std::vector<CoffSymbol>& symbols,
                                const CodeViewInfo& info);

struct ImportedDll {
  std::string dll;                // e.g. "kernel32.dll"
  std::vector<std::string> functions;
};

struct ImageLayout {
  std::uint32_t imageBase = 0x400000;
  std::vector<std::uint8_t> code;     // section 1 ".text"
  std::vector<std::uint8_t> data;     // section 2 ".data" (initialised part)
  std::uint32_t bssSize = 0;          // zero-filled bytes after `data`
  std::uint32_t entryOffset = 0;      // in ".text"
  bool isDll = false;
  // Imports go to an ".idata" section; for each function an 8-byte stub "jmp [slot]" (FF 25
  // address, two nops) is appended to ".text" after `code` (4-aligned), in the order given.
  std::vector<ImportedDll> imports;
  // Where the debug directory goes: ".rdata" (the usual place), or the start of a ".debug"
  // section whose address the directory entry names.
  bool debugDirectoryInDebugSection = false;
  bool withCodeView = true;           // false: no debug directory at all
  // When set, a second debug directory entry (misc, executable name) carries this name.
  std::string miscExeName;
  bool withCoffSymbols = true;        // false: no COFF symbol table
};

struct BuiltImage {
  WriteResult result;
  std::uint32_t textAddress = 0;      // section addresses (RVAs)
  std::uint32_t dataAddress = 0;
  std::vector<std::uint32_t> stubOffsets;  // offset in ".text" of each import stub, in order
};

// Builds a complete small image. Section numbers: 1 ".text", 2 ".data", then the others.
BuiltImage BuildImage(const ImageLayout& layout, const std::vector<CoffSymbol>& symbols,
                      const CodeViewInfo& info);

// Where BuildImage puts the stubs: offset of stub k in ".text".
std::uint32_t ImportStubOffset(const ImageLayout& layout, std::size_t k);

}  // namespace vexal::dbgwriter
