// Stepping through the changes of a comparison, one at a time, and what each side shows for
// the current change: the lines to highlight, the line to scroll to and the caption.
#pragma once
#include <string>
#include <vector>

#include "utils/compare/diff_engine.h"

namespace vexal::compare {

enum class Side { Left, Right };  // file 1 (old) and file 2 (new)

// One side of a change as a window shows it.
struct SideView {
  int firstLine = 0;   // 1-based first line to highlight; 0 when the side has no lines
  int count = 0;       // lines to highlight
  int scrollLine = 1;  // 1-based line to bring into view (where the change is, or would be)
  std::string caption; // "Erase ..." / "Add ..." / "No text"
};

SideView DescribeSide(const DiffChange& change, Side side);

// "%s vs %s" with both names in lower case.
std::string ComparisonTitle(const std::string& name1, const std::string& name2);
// "Merge of %s and %s" with both names in lower case.
std::string MergeTitle(const std::string& name1, const std::string& name2);

// The current change of a list; moving past either end does nothing.
class ChangeStepper {
 public:
  explicit ChangeStepper(std::vector<DiffChange> changes) : changes_(std::move(changes)) {}
  bool empty() const { return changes_.empty(); }
  size_t size() const { return changes_.size(); }
  size_t index() const { return index_; }
  const DiffChange& current() const { return changes_[index_]; }
  const std::vector<DiffChange>& changes() const { return changes_; }
  bool Next();      // false at the last change
  bool Previous();  // false at the first change

 private:
  std::vector<DiffChange> changes_;
  size_t index_ = 0;
};

}  // namespace vexal::compare
