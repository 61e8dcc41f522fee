/*
 * Turns finished metrics into display strings without computing measures of its own, apart from
 * asking for the density and the number of distinct operators. The derived values must have been
 * filled in beforehand, or they show as 0.
 */
#include "analysis/metrics/metrics_texts.h"

#include <cstdio>

namespace vexal::analysis {
namespace {

std::string Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// %g keeps six significant digits, so 1234567 is shown as 1.23457e+06.
std::string FormatMeasure(double value) { return Printf("%g", value); }

// "Operands" and "Operators" are the distinct counts; occurrences are under the two "Total"
// labels.
std::vector<std::pair<std::string, std::string>> AnalysisFields(const FunctionMetrics& m) {
  auto n = [](std::int32_t v) { return std::to_string(v); };
  return {
      {"Name", m.name},
      {"Lines", n(m.lines)},
      {"Characters", n(m.characters)},
      {"Operands", n(m.distinctOperands)},
      {"Operators", std::to_string(m.DistinctOperators())},
      {"References", n(m.references)},
      {"Control operators", n(m.decisions)},
      {"Total operands", n(m.totalOperands)},
      {"Total operators", n(m.totalOperators)},
      {"Expressions", n(m.statements)},
      {"Comments (%)", Printf("%.2f", m.commentPercent)},
      {"Gotos", n(m.gotos)},
      {"Maximal depth", n(m.maxDepth)},
      {"Length", FormatMeasure(m.length)},
      {"Volume", FormatMeasure(m.volume)},
      {"Level", FormatMeasure(m.level)},
      {"Density", FormatMeasure(m.Density())},
  };
}

// For a function `main` with a value of 12.5 this gives `main: 12.5`.
std::string ChartPointText(const ChartPoint& p, ChartMeasure measure) {
  return p.name + ": " + FormatMeasure(p.Value(measure));
}

std::string EmptyFunctionMessage(std::string_view name) {
  std::string text(kEmptyFunctionText);
  text += ' ';
  text += name;
  return text;
}

}  // namespace vexal::analysis
