// Save as: the document takes the new name, then is saved exactly as Save saves it.
#include "editor/text/editor.h"

namespace vexal {

bool Editor::SaveDocumentAs(Document& doc, const std::string& path) {
  if (&doc == scratch_) {
    // The new document typed into "untitled" becomes a file of its own; a fresh "untitled"
    // takes over the scratch's place.
    if (!SaveDocumentAsUnchecked(doc, path)) return false;
    RenewScratch();
    return true;
  }
  return SaveDocumentAsUnchecked(doc, path);
}

void Editor::RenewScratch() {
  Document* renamed = scratch_;
  scratch_ = FindDocument("untitled", true);
  scratch_->flags = kDocInternal;
  EditView& hidden = *views_.front();
  if (&hidden.document() != renamed) return;
  if (renamed->viewCount) --renamed->viewCount;
  hidden.document_ = scratch_;
  hidden.top.Set(scratch_, scratch_->header(), 0);
  hidden.dot.Set(scratch_, scratch_->header(), 0);
  hidden.mark.Set(scratch_, nullptr, 0);
  ++scratch_->viewCount;
}

bool Editor::SaveDocumentAsUnchecked(Document& doc, const std::string& path) {
  const std::string oldName = doc.name();
  const std::uint32_t oldFlags = doc.flags;
  RenameDocument(doc, path);
  ChooseLanguage(doc);
  doc.flags |= kDocModified;
  doc.flags &= ~kDocInternal;
  if (SaveDocument(doc)) {
    if (hooks.afterRead) hooks.afterRead(doc);  // the new language's regions and index
    return true;
  }
  RenameDocument(doc, oldName);
  ChooseLanguage(doc);
  doc.flags = (doc.flags & ~(kDocCSource | kDocInternal)) | (oldFlags & (kDocCSource | kDocInternal)) | kDocModified;
  return false;
}

}  // namespace vexal
