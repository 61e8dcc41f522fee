// What the Versions dialogs take from the program: the open project as version control sees
// it, a CMS session over the real files that reports in the output window, the current
// document's file, and the login.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cms/ops/cms_session.h"
#include "cms/versions/versions_project.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "shell/settings/settings_records.h"

namespace vexal::cms::win32 {

// The open project, or nothing.
std::optional<VersionsProject> OpenProject();

// Shows "To use the versioning system ..." and gives nothing when the menu may not run.
std::optional<VersionsProject> ProjectForVersions();

// Lines of the CMS operations go to the output window.
class OutputWindowLines : public CmsOutput {
 public:
  void Line(std::string_view text) override;
};
void ClearOutput();

// One session per command: the project's CMS folder and options, the login fetched once.
struct VersionsSession {
  VersionsProject project;
  OutputWindowLines output;
  std::unique_ptr<Prompt> prompt;
  std::unique_ptr<CmsSession> session;
};
// Nothing when no login could be had (the user was told).
std::unique_ptr<VersionsSession> StartSession(const VersionsProject& project);

// The login: the project's "UserName", else the system's user name; with LockOptions bit 0 and
// none from the system, asked for in "CMS login" ("Your name?"). Empty when none was given.
std::string FetchLogin(const VersionsProject& project, bool askAgain = false);

// Applies `change` to the open project's data, in the project's record and in the settings'
// copy alike, then writes the parts named (kProjectFilesAndUsers, kProjectReleases) into the
// project's key. False without a project or when a write failed.
bool ChangeProjectData(const std::function<void(ProjectData&)>& change, int parts);

// The current document's file (saved first when modified and the user agrees), or empty.
std::string CurrentFile(bool saveFirst);
// Reloads the documents open on `path` after a get wrote it.
void ReloadOpenFile(const std::string& path);
HWND Frame();

}  // namespace vexal::cms::win32
