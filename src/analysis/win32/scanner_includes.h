// The include files the scanner follows as the user set them: the "IncludeFlags" bits of the
// "Parser parameters" dialog and the include path (the open project's folders when it names
// any, otherwise the compiler family's).
#pragma once
#include <string>

#include "analysis/scanner/include_files.h"

namespace vexal::analysis::win32 {

[[nodiscard]] std::string ScannerIncludePathNow();
[[nodiscard]] IncludeOptions ScannerIncludeOptions();

}  // namespace vexal::analysis::win32
