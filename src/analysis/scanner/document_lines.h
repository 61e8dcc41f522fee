// A document's lines as a line source for the recognisers. Access walks from the last line
// read (or the nearer end), so reading in order costs one step per line.
#pragma once
#include "editor/language/line_source.h"
#include "editor/text/document.h"

namespace vexal::analysis {

class DocumentLines : public LineSource {
 public:
  explicit DocumentLines(const Document& doc) : doc_(doc) {}
  std::int32_t LineCount() const override { return static_cast<std::int32_t>(doc_.lineCount()); }
  std::string_view Line(std::int32_t index) const override;
  std::string Name() const override { return doc_.name(); }
  // The node of a line, for callers that place the dot; null out of range.
  const TextLine* Node(std::int32_t index) const;

 private:
  const Document& doc_;
  mutable const TextLine* cur_ = nullptr;
  mutable std::int32_t curIndex_ = -1;
};

}  // namespace vexal::analysis
