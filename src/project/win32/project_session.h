// The open project of the running program: opening one by name, closing it, saving it, and
// keeping the shell (frame title, menus, settings) and the published open project in step.
#pragma once
#include <windows.h>

#include <string>

#include "project/model/project_record.h"

namespace vexal::project::win32 {

ProjectRecord& TheProject();
bool HaveProject();
// Shows "No project defined" and returns false when no project is open.
bool RequireProject();

// Tells the shell and the other parts that the record changed (title, menus, settings, readers).
void ProjectChanged();
// Writes the record's files part and its state into its key.
bool SaveProject();

[[nodiscard]] bool OpenProjectNamed(const std::string& name);
// False when the user cancelled or a window refused to close.
[[nodiscard]] bool CloseTheProject();

// Offers to save modified documents when `ask` (cancel: false), then closes every document
// window; what was not saved then is given up.
[[nodiscard]] bool CloseAllDocuments(bool ask = true);
// Opens the files of the project that have no window yet.
void OpenAllProjectFiles();

// The project that LoadAllSettings read at start-up becomes the open project.
void AdoptStartUpProject();

std::string CurrentDirectoryPath();
bool ChangeDirectory(const std::string& path);

}  // namespace vexal::project::win32
