// Walking a document's lines by index; see document_lines.h.
#include "editor/view/document_lines.h"

namespace vexal {

const TextLine* DocumentLines::Node(std::int32_t index) const {
  if (index < 0 || index >= LineCount()) return doc_.header();
  // From the start when that is nearer than the last answer.
  if (index < index_ - index) {
    line_ = doc_.header()->next;
    index_ = 0;
  }
  while (index_ < index) line_ = line_->next, ++index_;
  while (index_ > index) line_ = line_->previous, --index_;
  return line_;
}

std::string_view DocumentLines::Line(std::int32_t index) const {
  const TextLine* line = Node(index);
  if (line == doc_.header()) return {};
  return line->View();
}

}  // namespace vexal
