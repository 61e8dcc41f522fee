// Anchors register themselves with their document per line; see anchor.h.
#include "editor/text/anchor.h"

#include "editor/text/document.h"

namespace vexal {

// Links an anchor into its document's per-line registry while it has both a document and a line;
// the constructor, Set and the destructor all keep to that rule.
Anchor::Anchor(Document& doc, TextLine* line, std::uint32_t offset, AnchorKind kind) : kind_(kind) {
  Set(&doc, line, offset);
}

Anchor::~Anchor() {
  if (doc_ && line_) doc_->Unregister(this);
}

void Anchor::Set(Document* doc, TextLine* line, std::uint32_t offset) {
  if (line == line_ && doc == doc_) {
    offset_ = line ? offset : 0;
    return;
  }
  // Unregister finds the chain by the anchor's old line, so it has to run before line_ changes.
  if (doc_ && line_) doc_->Unregister(this);
  doc_ = doc;
  line_ = doc ? line : nullptr;
  offset_ = line_ ? offset : 0;
  if (doc_ && line_) doc_->Register(this);
}

}  // namespace vexal
