// The dialog "CMS: Revision description": the fields of one revision record, with ">>" and
// "<<" stepping through the records of the list it was opened from.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

#include "cms/views/revision_records.h"

namespace vexal::cms::win32 {

void ShowRevisionDescription(HWND owner, const std::vector<RevisionRecord>& records, std::size_t first);

}  // namespace vexal::cms::win32
