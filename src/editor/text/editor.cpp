// The document list, the view list, the current view and reporting; see editor.h.
// The line primitives are in line_primitives.cpp, regions and the kill buffer in region.cpp,
// reading in file_read.cpp and writing in file_write.cpp.
#include "editor/text/editor.h"

#include <algorithm>

#include "editor/text/text_messages.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal {

// Keeps the documents sorted by upper-cased key, so that FindDocument can use a binary search, and
// the views in a list headed by the hidden view on the scratch document. DeleteView refuses that
// first view, which leaves it as the fallback when the current view goes. A deleted view leaves
// its dot and mark in the document, where NewView picks them up. Clearing or freeing a document
// and switching views drop cachedLine_, and the Tell functions pass changes on to the document's
// observers.
Editor::Editor(FileSystem& files, Prompt& prompt, Clock& clock) : files_(files), prompt_(prompt), clock_(clock) {
  scratch_ = FindDocument("untitled", true);
  scratch_->flags = kDocInternal;
  current_ = &NewView(*scratch_);
}

Editor::~Editor() {
  // The views go first so that their anchors unregister from documents that still exist.
  views_.clear();  // views hold anchors into the documents
  documents_.clear();
}

Document* Editor::FindDocument(std::string_view name, bool create) {
  const std::string key = DocumentKey(name);
  // Gives the first document whose key is not below the wanted one: either the match or the place
  // where a new one keeps the order. "Main.c" and "MAIN.C" find the same document, which keeps the
  // spelling it was created with.
  auto it = std::lower_bound(documents_.begin(), documents_.end(), key,
                             [](const std::unique_ptr<Document>& d, const std::string& k) { return d->key() < k; });
  if (it != documents_.end() && (*it)->key() == key) return it->get();
  if (!create) return nullptr;
  // Inserting shifts the owning pointers but not the documents, so scratch_ and the views'
  // pointers stay good.
  it = documents_.insert(it, std::make_unique<Document>(std::string(name)));
  return it->get();
}

void Editor::ClearDocument(Document& doc) {
  doc.commentRegions.reset();
  doc.ReplaceAll(nullptr, nullptr, nullptr, 0);
  doc.savedDot.Set(&doc, doc.header(), 0);
  doc.savedMark.Set(&doc, nullptr, 0);
  doc.flags &= ~(kDocModified | kDocCommentRegionsOk | kDocFunctionIndexOk);
  cachedLine_ = nullptr;
  // Told last, so that observers find the text empty and the flags already cleared.
  TellReplaced(doc);
}

bool Editor::FreeDocument(Document& doc) {
  if (doc.viewCount != 0 || &doc == scratch_) return false;
  // Clearing first lets the observers hear of the loss while the document still exists.
  ClearDocument(doc);
  auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == &doc; });
  if (it == documents_.end()) return false;
  documents_.erase(it);
  cachedLine_ = nullptr;
  return true;
}

EditView& Editor::NewView(Document& doc) {
  views_.push_back(std::make_unique<EditView>(doc));
  EditView& view = *views_.back();
  if (doc.savedDot.IsSet()) {
    view.dot.Set(doc.savedDot.line(), doc.savedDot.offset());
    // The saved dot's line becomes the first line shown, so the dot starts out in sight.
    view.top.Set(doc.savedDot.line(), 0);
  }
  if (doc.savedMark.IsSet()) view.mark.Set(doc.savedMark.line(), doc.savedMark.offset());
  ++doc.viewCount;
  return view;
}

bool Editor::DeleteView(EditView& view) {
  if (&view == views_.front().get()) {
    ShowInternalError(text_messages::kDeleteHiddenView);
    return false;
  }
  if (views_.size() <= 1) return false;
  auto it = std::find_if(views_.begin(), views_.end(), [&](const auto& v) { return v.get() == &view; });
  if (it == views_.end()) return false;
  Document& doc = view.document();
  // Saved before the erase below, which destroys the view's anchors. An unset mark replaces an
  // older saved one, so the next view starts without a mark.
  doc.savedDot.Set(&doc, view.dot.line(), view.dot.offset());
  doc.savedMark.Set(&doc, view.mark.line(), view.mark.offset());
  if (doc.viewCount) --doc.viewCount;
  // The switch comes before the erase, so current_ does not point to a destroyed view.
  if (current_ == &view) MakeViewCurrent(*views_.front());
  views_.erase(it);
  return true;
}

// Language awareness follows the document shown: it is on exactly when that document has a
// language, whatever it was set to before.
void Editor::MakeViewCurrent(EditView& view) {
  current_ = &view;
  cachedLine_ = nullptr;
  languageAwareness = view.document().language != nullptr;
}

void Editor::ShowError(const std::string& text) { prompt_.ShowError(text); }

void Editor::ShowInternalError(int code) { prompt_.ShowError(InternalErrorText(code)); }

void Editor::RememberTemporaryFile(const std::string& path) { temporaryFiles_.push_back(path); }

void Editor::DeleteTemporaryFiles() {
  // A file that cannot be removed is passed over and, as the list is cleared, not tried again.
  for (const std::string& path : temporaryFiles_) IgnoreFailure(files_.Remove(path));
  temporaryFiles_.clear();
}

std::optional<std::string> Editor::ClipboardTextToCopyOut() {
  if (kill_.Empty() || kill_.version() == copiedOutVersion_) return std::nullopt;
  // Recorded before the caller has stored the text: a second call returns nothing until the kill
  // buffer changes or ClipboardCopyOutFailed resets the version.
  copiedOutVersion_ = kill_.version();
  return KillBufferToClipboardText(kill_.bytes());
}

void Editor::CopyClipboardTextIn(std::string_view text) {
  if (text.empty()) return;
  kill_.Assign(ClipboardTextToKillBuffer(text));
  copiedOutVersion_ = kill_.version();  // the clipboard holds this already
}

void Editor::TellInserted(Document& doc, std::uint32_t first, std::uint32_t count) {
  doc.Notify([&](DocumentObserver& o) { o.OnLinesInserted(doc, first, count); });
}

void Editor::TellRemoved(Document& doc, std::uint32_t first, std::uint32_t count) {
  doc.Notify([&](DocumentObserver& o) { o.OnLinesRemoved(doc, first, count); });
}

void Editor::TellText(Document& doc, TextLine* line, std::uint32_t offset, std::uint32_t removed,
                      std::uint32_t inserted) {
  doc.Notify([&](DocumentObserver& o) { o.OnTextChanged(doc, line, offset, removed, inserted); });
}

void Editor::TellReplaced(Document& doc) {
  doc.Notify([&](DocumentObserver& o) { o.OnTextReplaced(doc); });
}

}  // namespace vexal
