// The dialogs of the declaration analysis: "Write prototypes" and "Global variables".
#pragma once
#include <windows.h>

#include "analysis/commands/analysis_commands.h"
#include "analysis/win32/analysis_shell.h"

namespace vexal::win32 {

[[nodiscard]] bool AskPrototypeOptions(HINSTANCE instance, HWND owner, analysis::PrototypeRequest& request);
void ShowGlobalsDialog(HWND owner, const std::vector<analysis::GlobalVariable>& globals, const AnalysisShell& shell);

}  // namespace vexal::win32
