// A document read as numbered lines by the scanner's builders, walking the line list from the
// last line asked for, so that reading in order costs one step a line.
#pragma once
#include "editor/language/line_source.h"
#include "editor/text/document.h"

namespace vexal {

class DocumentLines : public analysis::LineSource {
 public:
  explicit DocumentLines(const Document& doc) : doc_(doc), line_(doc.header()->next) {}
  std::int32_t LineCount() const override { return static_cast<std::int32_t>(doc_.lineCount()); }
  std::string_view Line(std::int32_t index) const override;
  std::string Name() const override { return doc_.name(); }
  // The node of a 0-based index (the header beyond the end), with the same walk.
  const TextLine* Node(std::int32_t index) const;

 private:
  const Document& doc_;
  mutable const TextLine* line_;
  mutable std::int32_t index_ = 0;
};

}  // namespace vexal
