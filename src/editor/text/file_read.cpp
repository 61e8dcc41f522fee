// Reading files into documents: read, insert file, reload and the check for files changed on
// disk. A file is read whole and its lines point into the buffer (line_store.h); a reload reads
// into fresh lines and replaces the old ones only when the read succeeded.
#include <algorithm>

#include "editor/text/busy_scope.h"
#include "editor/text/editor.h"
#include "editor/text/file_buffer.h"
#include "editor/text/file_names.h"
#include "editor/text/read_result.h"
#include "editor/text/text_messages.h"
#include "platform/file_system.h"
#include "platform/prompt.h"

namespace vexal {


// Fills out with a line store and its chain of lines, or returns false. When BuildLines fails,
// out.error stays clear and just outOfMemory is set, so callers have to test both.
bool Editor::ReadLines(const std::string& path, ReadResult& out) {
  FileBuffer bytes;
  out.error = ReadWholeFile(files_, path, bytes);
  if (out.error) {
    out.outOfMemory = bytes.outOfMemory;
    return false;
  }
  out.store = std::make_unique<LineStore>();
  if (!out.store->BuildLines(std::move(bytes), out.first, out.last, out.count)) {
    out.outOfMemory = true;
    return false;
  }
  return true;
}

void Editor::ReportReadFailure(const ReadResult& read, const std::string& path, bool missingIsError) {
  using namespace text_messages;
  // Tested before the error kind, because ReadWholeFile reports a lack of memory as
  // FileError::Other, which would otherwise be shown as a read error.
  if (read.outOfMemory) {
    ShowError(GetMessageText(msg::kNoMoreMemory));
  } else if (read.error.kind == FileError::NotFound) {
    if (missingIsError) ShowError(FormatMessageText(msg::kFileNotFound, path));
  } else {
    ShowError(GetMessageText(msg::kReadWriteError));
  }
}

// documents_ is kept sorted by key, as the binary search below needs. A new name with the same key
// is changed in place; otherwise the document is taken out, renamed and put back at its new
// position.
void Editor::RenameDocument(Document& doc, const std::string& name) {
  if (DocumentKey(name) == doc.key()) {
    doc.Rename(name);
    return;
  }
  auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == &doc; });
  if (it == documents_.end()) {
    doc.Rename(name);
    return;
  }
  // Ownership is taken out before the erase, which would otherwise destroy the document; the
  // object itself does not move, so doc stays valid.
  std::unique_ptr<Document> owned = std::move(*it);
  documents_.erase(it);
  owned->Rename(name);
  auto at = std::lower_bound(documents_.begin(), documents_.end(), owned->key(),
                             [](const std::unique_ptr<Document>& d, const std::string& k) { return d->key() < k; });
  documents_.insert(at, std::move(owned));
}

// Picks the language from the extension of the current name, so a rename has to come first.
// Without a hook the default choice applies and clears any earlier language.
void Editor::ChooseLanguage(Document& doc) {
  LanguageChoice choice;
  if (hooks.chooseLanguage) choice = hooks.chooseLanguage(ExtensionOf(doc.name()));
  doc.language = choice.language;
  doc.languageName = choice.name;
  doc.languageFlags = choice.flags;
  if (choice.isC) doc.flags |= kDocCSource;
  else doc.flags &= ~kDocCSource;
  if (&document() == &doc) languageAwareness = doc.language != nullptr;
}

// Moves every view of the document to its first line, since their old anchors belong to text that
// has been replaced. The cached line is dropped for the same reason.
void Editor::ResetViewsAfterRead(Document& doc) {
  for (auto& v : views_) {
    if (&v->document() != &doc) continue;
    v->top.Set(doc.first(), 0);
    v->dot.Set(doc.first(), 0);
    v->mark.Clear();
    v->redraw = kRedrawAll;
  }
  doc.savedDot.Set(&doc, doc.first(), 0);
  doc.savedMark.Clear();
  if (cachedDoc_ == &doc) cachedLine_ = nullptr;
}

// Takes over read.store, so read must come from a successful ReadLines and cannot be installed
// twice. The views are reset before TellReplaced and the afterRead hook run, so neither finds them
// at old lines.
void Editor::InstallText(Document& doc, ReadResult& read, const std::string& path) {
  doc.commentRegions.reset();
  doc.ReplaceAll(std::move(read.store), read.first, read.last, read.count);
  doc.flags &= ~(kDocModified | kDocIncomplete | kDocCommentRegionsOk | kDocFunctionIndexOk | kDocHasCmsId |
                 kDocAutosaved);
  auto info = files_.Stat(path);
  doc.fileTime = info ? info->modified : 0;
  RenameDocument(doc, path);
  ChooseLanguage(doc);
  ResetViewsAfterRead(doc);
  TellReplaced(doc);
  if (hooks.afterRead) hooks.afterRead(doc);
}

bool Editor::ReadFile(Document& doc, const std::string& path) {
  BusyScope busy(hooks.busy);
  ReadResult read;
  if (ReadLines(path, read)) {
    InstallText(doc, read, path);
    return true;
  }
  // The document is left empty and named; a file that is not there yet is a new file.
  ClearDocument(doc);
  doc.flags &= ~(kDocIncomplete | kDocHasCmsId);
  // The flag makes SaveDocument ask before it writes this empty text over a file that exists but
  // could not be read.
  if (read.error.kind != FileError::NotFound || read.outOfMemory) doc.flags |= kDocIncomplete;
  // Time 0 differs from any real file time, so CheckExternalChanges asks once the file appears on
  // disk.
  doc.fileTime = 0;
  RenameDocument(doc, path);
  ChooseLanguage(doc);
  ResetViewsAfterRead(doc);
  ReportReadFailure(read, path, /*missingIsError=*/false);
  if (hooks.afterRead) hooks.afterRead(doc);
  return false;
}

// Inserts the file's lines above the dot's line, leaving the mark at the first new line and the
// dot on its old line.
bool Editor::InsertFile(const std::string& path) {
  BusyScope busy(hooks.busy);
  Document& doc = document();
  ReadResult read;
  if (!ReadLines(path, read)) {
    if (read.error.kind != FileError::NotFound || read.outOfMemory) doc.flags |= kDocIncomplete;
    ReportReadFailure(read, path, /*missingIsError=*/true);
    return false;
  }
  EditView& v = view();
  TextLine* before = v.dot.line();
  const std::uint32_t number = DotLineNumber();
  MarkChanged(kRedrawAll);
  doc.flags &= ~kDocCommentRegionsOk;
  if (read.count) {
    // The new lines point into the buffer held by read.store, which ends with this function, so
    // the document's store takes it over first.
    doc.store().Absorb(*read.store);
    for (TextLine* line = read.first; line;) {
      // The successor is fetched before LinkBefore changes the links. Linking each line before the
      // same one keeps the file's order.
      TextLine* next = line == read.last ? nullptr : line->next;
      doc.LinkBefore(line, before);
      line = next;
    }
    v.mark.Set(read.first, 0);
    v.dot.Set(before, 0);
    Remember(before, number + read.count);
    TellInserted(doc, number, read.count);
  }
  if (hooks.showStatus) hooks.showStatus(FormatMessageText(msg::kLinesRead, read.count));
  if (hooks.afterRead) hooks.afterRead(doc);
  return true;
}

bool Editor::Reload() { return Reload(document()); }

bool Editor::Reload(Document& doc) {
  using namespace text_messages;
  if ((doc.flags & kDocModified) && prompt_.Ask(GetMessageText(msg::kDiscardAndReload), Buttons::YesNo) != Answer::Yes) return false;
  BusyScope busy(hooks.busy);
  ReadResult read;
  if (!ReadLines(doc.name(), read)) {
    ReportReadFailure(read, doc.name(), /*missingIsError=*/true);
    return false;  // the text stays as it was
  }
  // Every view of the document comes back to its line and column.
  struct Place {
    // Positions are kept as numbers because the line objects themselves are replaced.
    EditView* view;
    std::uint32_t dotLine, dotColumn, topLine;
  };
  std::vector<Place> places;
  for (auto& v : views_) {
    if (&v->document() != &doc || !v->dot.IsSet()) continue;
    places.push_back({v.get(), doc.LineNumberOf(v->dot.line()), DisplayColumn(*v->dot.line(), v->dot.offset()),
                      v->top.IsSet() ? doc.LineNumberOf(v->top.line()) : 1});
  }
  // Dropped only after the read succeeded, so a failed reload keeps the undo history with the text
  // it belongs to.
  doc.undo.reset();
  InstallText(doc, read, doc.name());
  for (const Place& p : places) {
    TextLine* line = doc.Empty() ? doc.header() : doc.LineAt(std::min(p.dotLine, doc.lineCount()));
    p.view->dot.Set(line, doc.IsHeader(line) ? 0 : OffsetAtColumn(*line, p.dotColumn));
    p.view->top.Set(doc.Empty() ? doc.header() : doc.LineAt(std::min(p.topLine, doc.lineCount())), 0);
    p.view->redraw = kRedrawAll;
  }
  if (cachedDoc_ == &doc) cachedLine_ = nullptr;
  return true;
}

// Returns how many documents changed on disk, including those the user chose not to reload.
int Editor::CheckExternalChanges() {
  using namespace text_messages;
  EditView* before = current_;
  std::vector<Document*> docs;
  // The loop runs over a copy, so prompts and hooks that alter documents_ cannot upset it.
  for (auto& d : documents_) docs.push_back(d.get());
  int changed = 0;
  for (Document* doc : docs) {
    if (doc->key() == "UNTITLED") continue;
    auto info = files_.Stat(doc->name());
    if (!info || info->isDirectory || info->modified == 0 || info->modified == doc->fileTime) continue;
    ++changed;
    doc->fileTime = info->modified;  // asked once per change
    if (prompt_.Ask(FormatMessageText(msg::kChangedOnDisk, doc->name()), Buttons::YesNo) != Answer::Yes) continue;
    for (auto& v : views_) {
      // The first entry of views_ is the hidden scratch view, which is not brought up for the
      // user.
      if (&v->document() != doc || v.get() == views_.front().get()) continue;
      MakeViewCurrent(*v);
      if (hooks.activateView) hooks.activateView(*v);
      break;
    }
    // For a document with unsaved changes this asks a second time, before they are discarded.
    Reload(*doc);
  }
  if (current_ != before) {
    MakeViewCurrent(*before);
    if (hooks.activateView) hooks.activateView(*before);
  }
  return changed;
}

}  // namespace vexal
