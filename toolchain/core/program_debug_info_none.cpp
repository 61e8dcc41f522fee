// Used when the debug-information writer is not part of the build: the program is left as linked.
#include "toolchain/core/program_debug_info.h"

namespace vexal::toolchain {

DebugInfoResult AddProgramDebugInfo(std::string_view image, const std::vector<LinkedSymbol>&) {
  return DebugInfoResult{std::string(image), ""};
}

}  // namespace vexal::toolchain
