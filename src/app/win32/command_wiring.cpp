// One line per part that brings commands of its own.
#include "app/win32/command_wiring.h"

#include <windows.h>

#include <string>

#include "app/win32/comparison_host_win32.h"
#include "analysis/win32/scanner_commands.h"
#include "debugger/win32/ide_debugger.h"
#include "editor/search/win32/search_commands.h"
#include "shell/commands/command_table.h"
#include "utils/grep/win32/grep_commands.h"
#include "shell/win32/app_record.h"
#include "cms/win32/versions_commands.h"
#include "shell/win32/shell.h"
#include "project/win32/project_commands.h"
#include "utils/win32/compare_window.h"

namespace vexal {

namespace {

constexpr int kCmdDifferences = 1161;
constexpr int kCmdCompareFromOtherProcess = 3510;

// The comparison windows get their host first: the Versions commands open them too.
void AddComparisonCommands(CommandTable& table) {
  win32::UseComparisonHost(ShellComparisonHost());
  table.Add(kCmdDifferences, CommandOwner::Utilities, DocumentNeed::None,
            [] { ShowDifferencesDialog(ShellComparisonHost(), App().frame); });
  // Another process asks for the visual comparison of "FILE1|FILE2".
  table.Add(kCmdCompareFromOtherProcess, CommandOwner::Utilities, DocumentNeed::None, [] {
    const std::string text = SharedBlockText();
    const std::size_t bar = text.find('|');
    if (bar != std::string::npos)
      (void)StartVisualComparison(ShellComparisonHost(), text.substr(0, bar), text.substr(bar + 1), false, false);
  });
}

}  // namespace

void AddPartCommands(CommandTable& table) {
  debugger::AddDebuggerCommands(table);
  AddComparisonCommands(table);
  AddAnalysisCommandRows(table);
  search::win32::AddSearchCommands(table);
  analysis::win32::AddScannerCommands(table);
  cms::win32::AddVersionsCommands(table);
  grep::win32::AddGrepCommands(table);
  project::win32::AddProjectCommands(table);
}

}  // namespace vexal
