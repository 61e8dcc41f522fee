// "Parser parameters" (dialog 6900): the two check boxes that say which #include lines the
// scanner follows, and the include path it searches, shown for information.
#pragma once

namespace vexal::analysis::win32 {

void ShowParserParameters();

}  // namespace vexal::analysis::win32
