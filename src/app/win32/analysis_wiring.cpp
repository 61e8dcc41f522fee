// The analysis windows' view of the frame.
#include "app/win32/command_wiring.h"

#include <windows.h>

#include "analysis/declarations/definition_sources.h"
#include "analysis/win32/analysis_shell.h"
#include "analysis/win32/scanner_includes.h"
#include "editor/text/editor.h"
#include "platform/file_system.h"
#include "shell/win32/app_record.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"
#include "utils/grep/win32/grep_commands.h"

namespace vexal {
namespace {

// Built anew for each request, so it follows the current document's name and the include settings
// of that moment.
analysis::IncludeReader IncludesOfCurrentDocument() {
  return analysis::IncludeReaderFor(analysis::win32::ScannerIncludeOptions(), TheEditor().document().name());
}

// A line of zero or less only opens the document and leaves the caret alone.
void OpenAt(const std::string& path, std::int32_t line) {
  const HWND window = OpenDocument("\"" + path + "\"");
  if (!window || line <= 0) return;
  // TheEditor() takes no window, so the opened view has to be current before the caret is moved.
  MakeViewCurrent(window);
  TheEditor().GoToLineColumn(static_cast<std::uint32_t>(line), 1);
  InvalidateCurrentView();
  UpdateLineStatus();
}

}  // namespace

// The instance is copied now, so App() must already hold it. The frame, prompt and output window
// are looked up on each call and may be set later.
void AddAnalysisCommandRows(CommandTable& table) {
  win32::AnalysisShell shell;
  shell.instance = App().instance;
  shell.frame = [] { return App().frame; };
  shell.editor = []() -> Editor& { return TheEditor(); };
  shell.scanner = []() -> analysis::DocumentScanner& { return Scanner(); };
  shell.prompt = []() -> Prompt& { return *App().prompt; };
  shell.files = []() -> FileSystem& { return RealFileSystem(); };
  shell.status = [](const std::string& text) {
    // SendMessageA returns only once the text has been handled, so the pointer need not outlive
    // this call.
    if (App().outputWindow) SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  shell.openAt = OpenAt;
  shell.includes = IncludesOfCurrentDocument;
  shell.formatterDefaults = [] {
    // Hands out pointers into the live settings, not copies.
    return analysis::FormatterDefaults{&Settings().editor.indentOptions, &Settings().editor.indentConstants};
  };
  shell.symbolUsage = [](const std::string& name) { grep::win32::ShowUsageOfName(name); };
  shell.documentChanged = [] {
    InvalidateCurrentView();
    UpdateLineStatus();
  };
  win32::AddAnalysisCommands(table, shell);
}

}  // namespace vexal
