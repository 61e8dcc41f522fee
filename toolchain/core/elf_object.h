// Reading the object files the embedded compiler writes (32-bit little-endian ELF relocatable
// objects for i386): enough to check that a file is one and to list the symbols it defines, which
// the librarian puts in a library's index.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::toolchain {

struct ElfSymbol {
  std::string name;
  std::uint32_t value = 0;
  std::uint32_t size = 0;
  int binding = 0;   // 0 local, 1 global, 2 weak
  int type = 0;      // 0 none, 1 object, 2 function, 3 section, 4 file
  int section = 0;   // 0: undefined
};

struct ElfSection {
  std::string name;
  std::uint32_t type = 0;
  std::uint32_t offset = 0, size = 0, link = 0, info = 0, entrySize = 0;
};

struct ElfObject {
  std::vector<ElfSection> sections;
  std::vector<ElfSymbol> symbols;
  // The names of the global and weak symbols that are defined here.
  std::vector<std::string> DefinedGlobals() const;
};

struct ElfRead {
  ElfObject object;
  std::string error;  // empty on success
};

ElfRead ReadElfObject(std::string_view bytes);

bool LooksLikeArchive(std::string_view bytes);  // begins with "!<arch>\n"
// An import definition file: its first word is LIBRARY or EXPORTS (the system libraries of the
// compiler root are these, under .lib names).
bool LooksLikeDefinitions(std::string_view bytes);

}  // namespace vexal::toolchain
