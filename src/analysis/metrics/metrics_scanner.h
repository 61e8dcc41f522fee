// The scanner behind the function metrics: walks lines of a function, character by character,
// and counts into a FunctionMetrics. Block comments and string literals may run over several
// lines; each line they take is counted as an examined line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "analysis/metrics/function_metrics.h"

namespace vexal::analysis {

class MetricsScanner {
 public:
  MetricsScanner(const LineSource& src, const LanguageDef& lang, FunctionMetrics& out);

  // Counts lines [first, last] (0-based, inclusive) as code.
  void ScanCode(std::int32_t first, std::int32_t last);
  // Counts lines [first, last) as a comment block.
  void CountComment(std::int32_t first, std::int32_t last);

 private:
  bool NextLine();  // takes the next line of the range and counts it; false at the end
  void ScanLine();
  void Word();
  void Number();
  void Literal(char quote);
  void BlockComment();
  void Star();
  void Member();
  void Directive();
  void Operator(int slot, int width);
  char At(std::size_t offset) const;
  void SkipBlanks();

  const LineSource& src_;
  const LanguageDef& lang_;
  FunctionMetrics& m_;
  std::unordered_set<std::string> seen_;
  std::int32_t line_ = -1, last_ = -1;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::int32_t depth_ = 0;
};

}  // namespace vexal::analysis
