// The resource compiler's core: a preprocessed resource script becomes compiled resources,
// written in the .res layout the linker reads. Statements: STRINGTABLE, MENU, DIALOG and
// DIALOGEX, ACCELERATORS, ICON, CURSOR, BITMAP and LANGUAGE (C declarations that headers bring
// in are stepped over).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::toolchain {

struct ResourceId {
  bool isName = false;
  std::uint16_t ordinal = 0;
  std::string name;  // upper case
};

struct CompiledResource {
  ResourceId type, name;
  std::uint16_t language = 0x409;
  std::uint16_t memoryFlags = 0x1030;
  std::string data;
};

// Reads a file an ICON, CURSOR or BITMAP statement names; false with a message when it cannot.
using ResourceFileLoader = std::function<bool(const std::string& name, std::string& bytes, std::string& error)>;

struct ResourceCompile {
  std::vector<CompiledResource> resources;
  std::string error;  // the first error; errorFile and errorLine say where
  std::string errorFile;
  int errorLine = 0;
};

ResourceCompile CompileResourceScript(std::string_view preprocessed, const std::string& file,
                                      const ResourceFileLoader& load);

std::string WriteResFile(const std::vector<CompiledResource>& resources);

}  // namespace vexal::toolchain
