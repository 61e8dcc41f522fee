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

// "Execute a program" (2800), retitled; the fields come back edited. False on Cancel.
struct ExecuteRequest {
  std::string title, program, arguments, directory;
  int option = 0;  // 0 just run, 1 capture the output, 2 show the return code
};
bool ShowExecuteDialog(ExecuteRequest& request);

}  // namespace vexal
