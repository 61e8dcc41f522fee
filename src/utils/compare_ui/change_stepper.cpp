// Stepping through changes and the texts of each side; see change_stepper.h.
#include "utils/compare_ui/change_stepper.h"

#include <algorithm>

namespace vexal::compare {

namespace {

// Supplies captions, titles and scroll positions for showing changes, and moves an index through
// the change list. Lowering affects ASCII letters only, so other bytes in names stay as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

}  // namespace

SideView DescribeSide(const DiffChange& change, Side side) {
  SideView v;
  const bool left = side == Side::Left;
  const int count = left ? change.deleted : change.inserted;
  const int first = left ? change.first1 : change.first2;  // 0-based; the line after which
                                                           // an empty side would hold the change
  if (count > 0) {
    v.firstLine = first + 1;
    v.count = count;
    v.scrollLine = first + 1;
    v.caption = std::string(left ? "Erase " : "Add ") + std::to_string(count) + " lines beginning with line " +
                std::to_string(first + 1);
  } else {
    v.scrollLine = std::max(first, 1);
    v.caption = "No text";
  }
  return v;
}

std::string ComparisonTitle(const std::string& name1, const std::string& name2) {
  return Lower(name1) + " vs " + Lower(name2);
}

std::string MergeTitle(const std::string& name1, const std::string& name2) {
  return "Merge of " + Lower(name1) + " and " + Lower(name2);
}

bool ChangeStepper::Next() {
  // Adding to the index instead of subtracting from the size keeps an empty list from wrapping
  // around.
  if (index_ + 1 >= changes_.size()) return false;
  ++index_;
  return true;
}

bool ChangeStepper::Previous() {
  // The index is unsigned, so it must not be decremented at 0.
  if (index_ == 0) return false;
  --index_;
  return true;
}

}  // namespace vexal::compare
