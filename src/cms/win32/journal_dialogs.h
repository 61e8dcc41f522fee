// "Review of CMS operations": the journal filtered by module, user, month and operation.
#pragma once
#include <windows.h>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_project.h"

namespace vexal::cms::win32 {

void ShowJournalReview(HWND owner, CmsSession& session, const VersionsProject& project);

}  // namespace vexal::cms::win32
