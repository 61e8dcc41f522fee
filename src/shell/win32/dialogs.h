// The shell's own dialogs: "Modified files" (8200), "Load error" (14000) and the about box.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace vexal {

enum class ModifiedFilesChoice { SaveAll, Forget, Cancel };

ModifiedFilesChoice ShowModifiedFilesDialog(const std::vector<std::string>& names);
void ShowLoadErrorDialog(const std::vector<std::string>& missing);
HWND ShowAboutBox(HWND owner);  // modeless

}  // namespace vexal
