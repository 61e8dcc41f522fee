// Save as: the document takes the new name, then is saved exactly as Save saves it.
#include "editor/text/editor.h"

namespace vexal {

bool Editor::SaveDocumentAs(Document& doc, const std::string& path) {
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
