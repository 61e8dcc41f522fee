// The project dialogs: choosing a project (9000), defining a new one (5100) and editing the
// file list (9100).
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexal::project::win32 {

// The sorted project names; the default button shows `verb`. Nothing on Cancel.
std::optional<std::string> ChooseProject(const std::string& verb, const std::vector<std::string>& projects,
                                         const std::string& preselected);

struct NewProjectChoice {
  std::string name;
  std::string workingDirectory;
  std::string outputFolder;
  bool versioning = false;
  bool multiUser = false;
  std::int32_t kind = 0;  // CompilerFlags of the target kind: 64, 128, 256 or 1024
};
// "Definition of a new project"; the folders are created and the current directory changed on
// "&Create". False on Cancel.
bool DefineNewProject(NewProjectChoice& choice, const std::vector<std::string>& projects);

// The file list: starts with `names`, returns the chosen names (nothing on Cancel). Added names
// relative to `folder` lose that folder.
std::optional<std::vector<std::string>> EditProjectFiles(const std::vector<std::string>& names, const std::string& folder);

// A folder from the directory chooser; nothing when cancelled.
std::optional<std::string> ChooseFolder(HWND owner, const std::string& title);

}  // namespace vexal::project::win32
