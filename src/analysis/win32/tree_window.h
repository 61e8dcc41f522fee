// The function tree window: the call tree laid out from the left, scrolled with the scroll
// bars; a click on a function selects it and opens its usage; the tree can be printed.
#pragma once
#include "analysis/commands/analysis_commands.h"
#include "analysis/win32/analysis_shell.h"

namespace vexal::win32 {

inline constexpr char kFunctionTreeClass[] = "FunctionTree";

void ShowTreeWindow(const AnalysisShell& shell, analysis::TreeModel model);

}  // namespace vexal::win32
