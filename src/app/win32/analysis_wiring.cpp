// The analysis windows' view of the frame.
#include "app/win32/command_wiring.h"

#include <windows.h>

#include "analysis/win32/analysis_shell.h"
#include "platform/file_system.h"
#include "shell/win32/app_record.h"
#include "shell/win32/scanner_link.h"

namespace vexal {

void AddAnalysisCommandRows(CommandTable& table) {
  win32::AnalysisShell shell;
  shell.instance = App().instance;
  shell.frame = [] { return App().frame; };
  shell.editor = []() -> Editor& { return TheEditor(); };
  shell.scanner = []() -> analysis::DocumentScanner& { return Scanner(); };
  shell.prompt = []() -> Prompt& { return *App().prompt; };
  shell.files = []() -> FileSystem& { return RealFileSystem(); };
  shell.status = [](const std::string& text) {
    if (App().outputWindow) SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  win32::AddAnalysisCommands(table, shell);
}

}  // namespace vexal
