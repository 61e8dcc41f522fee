// Wiring the makefile writer to the program's windows.
#include "project/win32/project_build_context.h"

#include <windows.h>

#include <algorithm>
#include <thread>

#include "editor/text/document.h"
#include "editor/text/edit_view.h"
#include "platform/prompt.h"
#include "project/makefile/source_names.h"
#include "project/win32/file_dialogs.h"
#include "project/win32/project_session.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::project::win32 {
namespace {

// Connects the makefile writer to the running program: its questions and errors become message
// boxes, its progress goes to the output window, and its file and process access uses the real
// system. The generate command builds one such context per run, passes it to the writer together
// with the open project, and saves the project if the writer succeeds.
std::string TempFolder() {
  char path[MAX_PATH + 1] = {0};
  DWORD n = GetTempPathA(sizeof path, path);
  // If the temp path cannot be read, the current directory serves instead. The loop below turns
  // "C:\TEMP\" into "C:\TEMP" but leaves "C:\" alone, as a drive root needs its backslash.
  std::string folder = n ? std::string(path, n) : CurrentDirectoryPath();
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// hardware_concurrency may return 0 when the count is unknown, which becomes 2 here; 16 becomes 8.
unsigned ParallelRuns() { return std::clamp(std::thread::hardware_concurrency(), 2u, 8u); }

void Status(const std::string& text) { output::ShowStatus(text); }

void CloseDocumentFile(const std::string& path) {
  for (HWND child = GetWindow(App().mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    EditView* view = ViewOfWindow(child);
    if (view && EqualNoCase(view->document().name(), path)) {
      // The close is handled before SendMessageA returns and may destroy the child, so the loop
      // must not step on from it.
      SendMessageA(child, WM_CLOSE, 0, 0);
      return;
    }
  }
}

}  // namespace

BuildContext::BuildContext()
    : finder(RealProcessRunner(), RealFileSystem(), App().compilerRoot, TempFolder(), ParallelRuns()),
      context{RealFileSystem(), App().compilerRoot, Settings().paths.includePath, CurrentDirectoryPath()} {
  // This points into the same object, so a copied or moved BuildContext would still refer to the
  // old finder.
  context.dependencies = &finder;
  context.showError = [](const std::string& t) { App().prompt->ShowError(t); };
  context.showInformation = [](const std::string& t) { App().prompt->ShowInfo(t); };
  context.progress = [](const std::string& t) { output::ShowProgress(t); };
  context.output = [](const std::string& t) { output::ShowTransient(t); };
  context.askYesNo = [](const std::string& t) { return App().prompt->Ask(t, Buttons::YesNo) == Answer::Yes; };
  context.askFileProcessor = AskFileProcessor;
  context.closeDocument = CloseDocumentFile;
}

bool GenerateProjectMakefile() {
  if (!RequireProject()) return false;
  HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  BuildContext build;
  bool ok = GenerateMakefile(TheProject(), build.context);
  // Restored before the result is tested, so failure also brings the old cursor back.
  SetCursor(previous);
  if (!ok) return false;
  SaveProject();
  Status("Makefile generation successful");
  return true;
}

}  // namespace vexal::project::win32
