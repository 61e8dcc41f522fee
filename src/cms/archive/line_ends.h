// Line ends. A CMS file is a text file with CR LF line ends on disk, whichever system writes
// it; inside the program it is seen with LF only (each CR LF pair on disk is one LF, every LF
// is written as CR LF).
//
// Working files are read and written in text mode too: reading one turns its CR LF line ends
// into LF, so the CMS file of a Windows source holds plain CR LF lines; getting one writes
// each LF as CR LF. A file with LF-only line ends therefore comes back with CR LF. A line
// ended by CR CR LF is read as one line end as well (it cannot be told apart from the way CMS
// files were once written), and lone CRs are kept.
//
// Earlier versions stored a working file's own CR LF as CR CR LF. A CMS file whose texts hold
// such lines is recognised and read as before, so its revisions come back unchanged.
#pragma once
#include <string>
#include <string_view>

namespace vexal::cms {

std::string DiskToLogical(std::string_view disk);
std::string LogicalToDisk(std::string_view logical);

// A working file's bytes as a CMS file stores them: every run of CRs before an LF is dropped.
std::string WorkingToStored(std::string_view working);
// A stored text as the working file is written: every LF becomes CR LF.
std::string StoredToWorking(std::string_view stored);
// Whether a text read from a CMS file holds a CR LF line (the earlier way of storing them).
bool HoldsCrLf(std::string_view text);

}  // namespace vexal::cms
