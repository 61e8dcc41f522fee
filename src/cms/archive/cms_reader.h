// Reading a CMS file: the header, the admin block, the revision tree, the description and
// every delta text, with the messages of each way a file can be damaged. A file that holds
// anything it cannot account for is reported, never guessed at.
#pragma once
#include <string>
#include <string_view>

#include "cms/archive/archive.h"
#include "cms/archive/diagnostics.h"

namespace vexal::cms {

inline constexpr std::string_view kCmsSignature = "This is a CMS file. Do NOT edit!\n";

// `disk` is the file as stored (CR LF line ends); `fileName` names it in messages.
// Returns false when an error was reported; warnings leave it true but counted.
[[nodiscard]] bool ReadCmsArchive(std::string_view disk, const std::string& fileName, CmsArchive& out, CmsDiagnostics& diag);

}  // namespace vexal::cms
