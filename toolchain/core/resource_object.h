// Compiled resource files (.res) read back, and the COFF object with one ".rsrc" section (the
// resource directory tree and the data, with a relocation for each data address) in which the
// embedded linker takes resources into a program.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/core/resource_script.h"

namespace vexal::toolchain {

struct ResRead {
  std::vector<CompiledResource> resources;
  std::string error;
};

ResRead ReadResFile(std::string_view bytes);

std::string BuildResourceObject(const std::vector<CompiledResource>& resources);

}  // namespace vexal::toolchain
