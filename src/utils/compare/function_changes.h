// Comparison by functions: which functions of the new file hold a change, and which changes
// lie outside every function. The function spans come from the source scanner.
#pragma once
#include <string>
#include <vector>

#include "utils/compare/diff_engine.h"

namespace vexal::compare {

struct FunctionSpan {
  std::string name;
  int firstLine = 0, lastLine = 0;  // 1-based lines of file 2, inclusive
};

struct FunctionChanges {
  std::vector<std::string> modified;  // in the order of the spans
  std::vector<int> outsideLines;      // first file-2 line of each change outside all functions
};

FunctionChanges ClassifyChanges(const std::vector<DiffChange>& changes, const std::vector<FunctionSpan>& functions);

}  // namespace vexal::compare
