// CMS files are text files with CR LF line ends on disk, whichever system writes them. Inside
// the program the file is seen with LF only: each CR LF pair on disk is one LF, and every LF
// is written as CR LF. The translation is exact both ways, so the texts stored in a CMS file
// keep every byte of the working file (a working file's own CR LF is stored as CR CR LF).
#pragma once
#include <string>
#include <string_view>

namespace vexal::cms {

std::string DiskToLogical(std::string_view disk);
std::string LogicalToDisk(std::string_view logical);

}  // namespace vexal::cms
