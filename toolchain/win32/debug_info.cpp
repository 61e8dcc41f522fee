// Reads the program, has the portable converter add its debug information, writes it back.
#include "toolchain/win32/debug_info.h"

#include "toolchain/core/program_debug_info.h"
#include "toolchain/win32/driver_support.h"

namespace vexal::toolchain {

bool AddDebugInfo(const std::string& program, const std::vector<LinkedSymbol>& symbols, std::string& error) {
  std::string image;
  if (!ReadWhole(program, image, error)) return false;
  DebugInfoResult r = AddProgramDebugInfo(image, symbols);
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  return WriteWhole(program, r.image, error);
}

}  // namespace vexal::toolchain
