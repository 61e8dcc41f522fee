// "Save release...", "Get release..." ("Get a release") and "Show release..." ("Browse the
// releases"), over the open project's releases.
#pragma once
#include <windows.h>

#include <vector>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_project.h"
#include "cms/views/releases.h"

namespace vexal::cms::win32 {

void SaveReleaseDialog(HWND owner, CmsSession& session, const VersionsProject& project);
void GetReleaseDialog(HWND owner, CmsSession& session);
void ShowReleasesDialog(HWND owner);

// The open project's releases, and storing them back (saved with the project settings).
std::vector<CmsRelease> ProjectReleases();
void StoreProjectReleases(const std::vector<CmsRelease>& releases);

}  // namespace vexal::cms::win32
