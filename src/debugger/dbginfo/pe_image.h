// Reads the PE headers of an image held in memory: the header fields the debugger needs, the
// section table, the COFF symbol table, the import table and the debug directory.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "debugger/dbginfo/byte_view.h"
#include "debugger/dbginfo/debug_records.h"

namespace vexal::dbginfo {

struct PeHeaders {
  std::uint32_t peOffset = 0;
  std::uint32_t preferredBase = 0;
  std::uint32_t symbolTable = 0, symbolCount = 0;
  std::uint32_t entryPoint = 0, baseOfCode = 0, sizeOfCode = 0, baseOfData = 0;
  std::uint32_t sizeOfInitializedData = 0, sizeOfUninitializedData = 0, sizeOfImage = 0;
  std::uint32_t importRva = 0, importSize = 0, debugRva = 0, debugSize = 0;
  std::vector<Section> sections;
  bool sectionsCut = false;       // the table ran past the end of the file
};

// nullopt with `error` set ("Unrecognized file format" and the like) when the headers are
// unusable.
std::optional<PeHeaders> ReadPeHeaders(const ByteView& file, std::string& error);

const Section* FindSection(const std::vector<Section>& sections, std::string_view name);
// File offset of an RVA that lies in a section's raw data; nullopt otherwise.
std::optional<std::uint32_t> RvaToOffset(const std::vector<Section>& sections, std::uint32_t rva,
                                         std::size_t fileSize);

// Copies the COFF symbol table and its string table. `messages` gets a line for each part that
// does not fit.
CoffTable ReadCoffTable(const ByteView& file, const PeHeaders& h, std::vector<std::string>& messages);
std::optional<CoffSymbolView> CoffSymbolAt(const CoffTable& t, std::uint32_t index);

std::vector<DbgImport> ReadImports(const ByteView& file, const PeHeaders& h);

// The debug directory's entries, wherever the image keeps it.
std::vector<DebugDirectoryEntry> ReadDebugDirectory(const ByteView& file, const PeHeaders& h);

}  // namespace vexal::dbginfo
