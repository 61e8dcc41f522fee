/*
 * Turns the token counts of functions into size and complexity measures, and those into chart
 * points. For each function a scanner fills one FunctionMetrics with raw counts, first from the
 * description above it and then from its code, and the derived measures are computed from these
 * afterwards. A function that yields no characters has no metrics, but still gets a chart point
 * marked as not measured.
 */
#include "analysis/metrics/function_metrics.h"

#include <cmath>

#include "analysis/metrics/metrics_scanner.h"
#include "editor/language/language.h"
#include "analysis/scanner/navigation.h"

namespace vexal::analysis {

// Counts the operators in use, not their uses: one that occurs ten times adds one.
int FunctionMetrics::DistinctOperators() const {
  int used = 0;
  for (auto count : operatorCounts)
    if (count != 0) ++used;
  return used;
}

// DeriveMeasures leaves level at 0 when there is nothing to divide by, hence the test.
double FunctionMetrics::Density() const { return level != 0 ? volume / level : 0.0; }

// Tests letters, not whole words: "do" passes by its length and "default" by its second letter,
// while "double" fails both; "return" passes by its third letter, "register" does not.
bool IsDecisionKeyword(std::string_view k) {
  if (k.empty()) return false;
  const char second = k.size() > 1 ? k[1] : '\0';
  switch (k[0]) {
    case 'b': case 'f': case 'w': case 'g': return true;
    case 'c': return second != 'h';
    case 'd': return k.size() == 2 || second == 'e';
    case 'e': return second == 'l';
    case 'i': return second == 'f';
    case 'r': return k.size() > 2 && k[2] == 't';
    case 's': return second == 'w';
    default: return false;
  }
}

// With 4 distinct operators used 10 times and 4 distinct operands used 8 times, length is 18,
// volume 18 * log2(8) = 54 and level (2 / 4) * (4 / 8) = 0.25.
void DeriveMeasures(FunctionMetrics& m) {
  m.length = m.volume = m.commentPercent = m.level = 0;
  // Also keeps the divisions below from having a zero divisor; the measures then stay 0.
  if (m.characters <= 2 || m.totalOperands == 0) return;
  const int eta1 = m.DistinctOperators();
  const int vocabulary = eta1 + m.distinctOperands;
  m.length = static_cast<double>(m.totalOperators) + m.totalOperands;
  m.volume = vocabulary > 0 ? m.length * std::log2(static_cast<double>(vocabulary)) : 0.0;
  m.commentPercent = static_cast<double>(m.commentCharacters) / m.characters * 100.0;
  m.level = eta1 != 0 ? (2.0 / eta1) * (static_cast<double>(m.distinctOperands) / m.totalOperands) : 0.0;
}

std::optional<FunctionMetrics> MeasureFunction(const LineSource& src, const FunctionEntry& f,
                                               const LanguageDef& lang) {
  FunctionMetrics m;
  m.name = f.name;
  MetricsScanner scanner(src, lang, m);
  const std::int32_t description = FindDescriptionLine(src, f);
  if (description >= 0 && description < f.startLine) scanner.CountComment(description, f.startLine);
  // The end line is measured too: a function written on one line has its body there.
  const std::int32_t end = f.HasEnd() ? f.endLine : f.bodyLine;
  // Without a known end only the body line is scanned, and max keeps the range from running
  // backwards.
  scanner.ScanCode(f.bodyLine, std::max(end, f.bodyLine));
  if (m.characters == 0) return std::nullopt;
  DeriveMeasures(m);
  return m;
}

double ChartPoint::Value(ChartMeasure measure) const {
  switch (measure) {
    case ChartMeasure::Length: return length;
    case ChartMeasure::Volume: return volume;
    case ChartMeasure::Comments: return commentPercent;
    case ChartMeasure::Cyclomatic: return decisions;
    case ChartMeasure::Density: return level;
  }
  return 0;
}

ChartPoint ChartPointOf(const std::string& name, const std::optional<FunctionMetrics>& m) {
  ChartPoint p;
  p.name = name;
  if (m) {
    p.measured = true;
    p.length = m->length;
    p.volume = m->volume;
    p.commentPercent = m->commentPercent;
    p.level = m->level;
    p.decisions = m->decisions;
  }
  return p;
}

// Gives one point per index entry in the same order, so positions in both lists match.
std::vector<ChartPoint> MeasureFile(const LineSource& src, const std::vector<FunctionEntry>& index,
                                    const LanguageDef& lang) {
  std::vector<ChartPoint> points;
  points.reserve(index.size());
  for (const auto& f : index) points.push_back(ChartPointOf(f.name, MeasureFunction(src, f, lang)));
  return points;
}

}  // namespace vexal::analysis
