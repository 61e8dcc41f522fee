// The comparison engine: finds the changes that turn one list of lines into another.
// Common prefix and suffix are trimmed, the remaining lines are grouped into equivalence
// classes, confusing lines are discarded, the middle-snake search (with its early split on
// long comparisons) marks changed lines, and change boundaries are slid down where that keeps
// the same result. The change list is the one edit scripts, reports and merges are made from.
#pragma once
#include <string>
#include <vector>

#include "utils/compare/text_lines.h"

namespace vexal::compare {

struct DiffOptions {
  bool ignoreBlanks = false;  // a run of blanks and TABs equals one blank; trailing blanks ignored
  bool ignoreCase = false;    // lines compared in upper case
};

struct DiffChange {
  int first1 = 0;    // 0-based index in file 1 where the change starts
  int first2 = 0;    // 0-based index in file 2 where the change starts
  int deleted = 0;   // lines of file 1 in the change
  int inserted = 0;  // lines of file 2 in the change
  // 1-based first line of each side, 0 when that side has no lines.
  int line1() const { return deleted ? first1 + 1 : 0; }
  int line2() const { return inserted ? first2 + 1 : 0; }
};

struct DiffResult {
  int code = 0;  // 0 no differences, 1 different, 2 a file could not be read, -1 class table overflow
  std::vector<DiffChange> changes;  // ascending
  std::string error;
};

DiffResult CompareLines(const Lines& file1, const Lines& file2, const DiffOptions& options = {});

}  // namespace vexal::compare
