// "Search of versions" (Query...): the revisions of every CMS file of the project, narrowed by
// dates, locker, revision range and release.
#pragma once
#include <windows.h>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_project.h"

namespace vexal::cms::win32 {

void ShowVersionSearch(HWND owner, CmsSession& session, const VersionsProject& project);

}  // namespace vexal::cms::win32
