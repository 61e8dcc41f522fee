// Walking a document's lines by index.
#include "analysis/scanner/document_lines.h"

#include <cstdlib>

namespace vexal::analysis {

// Resolves an index by walking the linked lines from the first, last or previously returned node,
// whichever is nearest. The remembered node is never reset, so an instance must not be used across
// line insertions or removals.
const TextLine* DocumentLines::Node(std::int32_t index) const {
  const std::int32_t count = LineCount();
  if (index < 0 || index >= count) return nullptr;
  if (!cur_ || std::abs(index - curIndex_) > index) {
    cur_ = doc_.header()->next;
    curIndex_ = 0;
  }
  // With 100 lines and the walk at 10, index 95 is 85 steps away but only 4 from the end.
  if (count - 1 - index < std::abs(index - curIndex_)) {
    cur_ = doc_.header()->previous;
    curIndex_ = count - 1;
  }
  while (curIndex_ < index) cur_ = cur_->next, ++curIndex_;
  while (curIndex_ > index) cur_ = cur_->previous, --curIndex_;
  return cur_;
}

std::string_view DocumentLines::Line(std::int32_t index) const {
  const TextLine* line = Node(index);
  return line ? line->View() : std::string_view();
}

}  // namespace vexal::analysis
