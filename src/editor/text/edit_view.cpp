// A view starts on its document's header with nothing selected; see edit_view.h.
#include "editor/text/edit_view.h"

#include "editor/text/document.h"

namespace vexal {

EditView::EditView(Document& doc) : document_(&doc) {
  top.Set(&doc, doc.header(), 0);
  dot.Set(&doc, doc.header(), 0);
  mark.Set(&doc, nullptr, 0);
}

}  // namespace vexal
