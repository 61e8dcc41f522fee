// One line per part that brings commands of its own.
#include "app/win32/command_wiring.h"

#include <windows.h>

#include "analysis/win32/scanner_commands.h"
#include "debugger/win32/ide_debugger.h"
#include "editor/search/win32/search_commands.h"
#include "shell/commands/command_table.h"
#include "utils/grep/win32/grep_commands.h"
#include "shell/win32/app_record.h"
#include "cms/win32/versions_commands.h"
#include "utils/win32/compare_window.h"

namespace vexal {

void AddPartCommands(CommandTable& table) {
  debugger::AddDebuggerCommands(table);
  table.Add(1161, CommandOwner::Utilities, DocumentNeed::None, [] { ShowDifferencesDialog(App().frame); });
  AddAnalysisCommandRows(table);
  search::win32::AddSearchCommands(table);
  analysis::win32::AddScannerCommands(table);
  cms::win32::AddVersionsCommands(table);
  grep::win32::AddGrepCommands(table);
}

}  // namespace vexal
