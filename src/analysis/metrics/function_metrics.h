// The measures of one function: what the metrics scanner counts in its lines (operators by slot,
// operands, statements, nesting, decisions, comments) and the measures derived from the counts.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal {
struct LanguageDef;
}

namespace vexal::analysis {

// The operator slots; a two-character form is taken when the next character matches.
enum OperatorSlot : int {
  kOpDivide, kOpDivideAssign, kOpPlus, kOpPlusAssign, kOpIncrement, kOpMinus, kOpMinusAssign,
  kOpArrow, kOpDecrement, kOpBitOr, kOpLogicalOr, kOpOrAssign, kOpBitAnd, kOpLogicalAnd,
  kOpAndAssign, kOpOpenParen, kOpCloseParen, kOpOpenBracket, kOpCloseBracket, kOpNot, kOpDot,
  kOpModulo, kOpShiftLeft, kOpShiftRight, kOpLessEqual, kOpGreaterEqual, kOpEqual, kOpGreater,
  kOpLess, kOpXor, kOpComplement, kOpAssign, kOpMultiply, kOpMultiplyAssign, kOpDereference,
  kOpQuestion, kOpModuloAssign, kOpPreprocessor,
  kOperatorSlotCount
};

struct FunctionMetrics {
  std::string name;
  std::array<std::int32_t, kOperatorSlotCount> operatorCounts{};
  std::int32_t lines = 0;
  std::int32_t totalOperands = 0;     // N2
  std::int32_t distinctOperands = 0;  // eta2
  std::int32_t totalOperators = 0;    // N1: operator occurrences and keywords
  std::int32_t statements = 0;        // ";" characters
  std::int32_t references = 0;        // identifiers that are not keywords
  std::int32_t maxDepth = 0;
  std::int32_t gotos = 0;
  std::int32_t decisions = 0;
  std::int32_t characters = 0;  // comment characters counted once more
  std::int32_t commentCharacters = 0;
  std::vector<std::string> identifiers;  // distinct, in the order first seen
  double length = 0, volume = 0, commentPercent = 0, level = 0;

  // eta1: the operator slots that were used.
  [[nodiscard]] int DistinctOperators() const;
  // Volume over level; 0 while the level is 0 (no operators or no operands).
  [[nodiscard]] double Density() const;
};

// Whether `keyword` counts as a decision (for C: break, case, const, continue, default, do, else,
// float, for, goto, if, return, switch and while).
[[nodiscard]] bool IsDecisionKeyword(std::string_view keyword);

// Measures `f` of `src`: its description comment, then its lines from the body line through the
// end line. Nothing when the function has no characters.
[[nodiscard]] std::optional<FunctionMetrics> MeasureFunction(const LineSource& src, const FunctionEntry& f,
                                                             const LanguageDef& lang);

// Fills the derived measures from the counts (kept at 0 unless there are more than two
// characters and at least one operand).
void DeriveMeasures(FunctionMetrics& m);

// The measures the file chart draws, per function in index order.
enum class ChartMeasure { Length, Volume, Comments, Cyclomatic, Density };
struct ChartPoint {
  std::string name;
  bool measured = false;  // false for an empty function
  double length = 0, volume = 0, commentPercent = 0, level = 0;
  std::int32_t decisions = 0;
  [[nodiscard]] double Value(ChartMeasure measure) const;
};
[[nodiscard]] ChartPoint ChartPointOf(const std::string& name, const std::optional<FunctionMetrics>& m);
[[nodiscard]] std::vector<ChartPoint> MeasureFile(const LineSource& src, const std::vector<FunctionEntry>& index,
                                                  const LanguageDef& lang);

}  // namespace vexal::analysis
