// "Locks" (See locks...): every lock of the project's CMS files, with Unlock (the caller's lock
// of the chosen module), Unlock all (each listed module) and Lock (a revision of a module).
#pragma once
#include <windows.h>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_project.h"

namespace vexal::cms::win32 {

void ShowLocks(HWND owner, CmsSession& session, const VersionsProject& project);

}  // namespace vexal::cms::win32
