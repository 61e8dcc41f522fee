// The texts of the analysis dialog and of the file chart, shared by the dialog and the command
// line so both show the same figures in the same formats.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/metrics/function_metrics.h"

namespace vexal::analysis {

inline constexpr std::string_view kAnalysisDialogTitle = "Vexal code analysis";
inline constexpr std::string_view kEmptyFunctionText = "Empty function/file";
inline constexpr std::string_view kChartTitleFormat = "Analysis of %s";
inline constexpr std::string_view kChartHintText = "Click in a line for further information";
inline constexpr std::string_view kChartFunctionsFormat = "%d functions defined";

// The analysis dialog's fields, label and value, in the dialog's order (the identifier list
// apart).
[[nodiscard]] std::vector<std::pair<std::string, std::string>> AnalysisFields(const FunctionMetrics& m);

// "%g" of a value, as the dialog and the chart show it.
[[nodiscard]] std::string FormatMeasure(double value);
// "%s: %g": the text shown when a line of the chart is clicked.
[[nodiscard]] std::string ChartPointText(const ChartPoint& p, ChartMeasure measure);
// "Empty function/file" followed by the name.
[[nodiscard]] std::string EmptyFunctionMessage(std::string_view name);

}  // namespace vexal::analysis
