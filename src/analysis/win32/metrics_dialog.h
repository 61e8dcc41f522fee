// The analysis dialog "Vexal code analysis" over the functions of one document.
#pragma once
#include <windows.h>

#include "analysis/commands/analysis_commands.h"
#include "analysis/win32/analysis_shell.h"

namespace vexal::win32 {

void ShowMetricsDialog(HWND owner, const analysis::MetricsDialogModel& model, const AnalysisShell& shell);

}  // namespace vexal::win32
