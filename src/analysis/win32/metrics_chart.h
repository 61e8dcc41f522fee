// The file chart ("File metrics"): one vertical line per function for the chosen measure, a
// click shows the function's value, and the companion dialog opens a function's analysis.
#pragma once
#include "analysis/commands/analysis_commands.h"
#include "analysis/win32/analysis_shell.h"

namespace vexal::win32 {

void ShowMetricsChart(const AnalysisShell& shell, analysis::ChartModel model);

}  // namespace vexal::win32
