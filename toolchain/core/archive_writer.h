// Writing a library: an ar archive of object files with the symbol index ("/" member) that the
// linker uses to pick members on demand.
#pragma once
#include <string>
#include <vector>

namespace vexal::toolchain {

struct ArchiveMember {
  std::string name;                  // the file name (without folders)
  std::string bytes;                 // the object file
  std::vector<std::string> symbols;  // the global symbols it defines
};

std::string WriteArchive(const std::vector<ArchiveMember>& members);

}  // namespace vexal::toolchain
