// The editor's text state and the line primitives.
//
// Editor holds the document list (sorted by key), the view list (starting with the hidden first
// view on the scratch document "untitled"), the current view, the kill buffer and the list of
// temporary files. The line primitives act on the current view and its document; they are the
// only code that changes lines, and they keep every anchor right (anchor.h) and tell the
// document's observers.
//
// The parts around the text model plug in through EditorHooks: the language table, the
// language's character hook, the syntax check, the window layer. Every hook may be left empty.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/editor_flags.h"
#include "editor/text/document.h"
#include "editor/text/edit_view.h"
#include "editor/text/kill_buffer.h"

namespace vexal {

class FileSystem;
class Prompt;
class Clock;
struct FileBuffer;

// What the language table says about a file extension.
struct LanguageChoice {
  const LanguageDef* language = nullptr;  // null: no language
  std::string name;                       // "C Language" for C
  std::uint32_t flags = 0;                // the language's flags
  bool isC = false;                       // sets kDocCSource
};

struct EditorHooks {
  // The language for an extension (the text after the last "." of the file name, without it).
  std::function<LanguageChoice(std::string_view extension)> chooseLanguage;
  // Called while language awareness is on for every character inserted or deleted.
  std::function<void(Document&, TextLine*, std::uint32_t offset, char c)> characterHook;
  // After a read, reload or insert file: build comment regions, brace levels, function index,
  // attach breakpoints (the C flag and the language are already set).
  std::function<void(Document&)> afterRead;
  // The C syntax check before saving: the error text, or nothing when the text is fine.
  std::function<std::optional<std::string>(Document&)> syntaxCheck;
  // A short message for the output window ("%d lines read").
  std::function<void(const std::string&)> showStatus;
  // Brings a view's window to the front (CheckExternalChanges).
  std::function<void(EditView&)> activateView;
  // The document was written (update the window title, delete the autosave copy).
  std::function<void(Document&)> afterSave;
  // Show or end the hourglass while files are read and written.
  std::function<void(bool busy)> busy;
};

// The extent between dot and mark.
struct Region {
  TextLine* line = nullptr;  // where it starts
  std::uint32_t offset = 0;
  std::uint64_t length = 0;  // characters, a line end counting one
};

class Editor {
 public:
  Editor(FileSystem& files, Prompt& prompt, Clock& clock);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  EditorHooks hooks;
  std::uint32_t editorFlags = 0;  // the "EditorFlags" setting
  std::uint32_t tabWidth = 4;     // "Tabsize"
  bool languageAwareness = false;

  // ---- documents and views ----
  // The document with that name (compared without case); a new empty one, inserted in order,
  // when there is none and `create` is set; null otherwise.
  Document* FindDocument(std::string_view name, bool create);
  const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }
  Document& scratch() { return *scratch_; }  // "untitled"
  // Frees all lines and comment regions; saved positions go to the header; not modified.
  void ClearDocument(Document& doc);
  // Only when no view shows it (and never the scratch document); false otherwise.
  bool FreeDocument(Document& doc);

  EditView& NewView(Document& doc);  // added at the end of the view list; takes the saved dot
  // Refuses the hidden first view ("InternalError 201") and the only view of the list.
  bool DeleteView(EditView& view);
  EditView& hiddenView() { return *views_.front(); }
  const std::list<std::unique_ptr<EditView>>& views() const { return views_; }
  void MakeViewCurrent(EditView& view);
  EditView& view() { return *current_; }
  Document& document() { return current_->document(); }

  // ---- line primitives (current view and document) ----
  TextLine* NewLine(std::uint32_t n);  // length n (zeroed text); null after "No more memory left"
  bool Insert(std::uint32_t n, char c);
  bool InsertText(std::string_view text);  // "\n" splits the line; no offset limit
  bool SplitLine();
  bool Delete(std::uint64_t n, bool toKill);  // false when the end came first or memory ran out
  bool JoinLine();
  void FreeLine(TextLine* line);  // any line of the current document but the header
  void MarkChanged(std::uint32_t kind);
  std::optional<Region> GetRegion();  // none without a mark, or (with "Internal error") unreachable
  std::optional<std::string> RegionToText();
  bool CopyRegion();
  bool KillRegion();
  std::uint64_t Paste();
  KillBuffer& killBuffer() { return kill_; }
  void ClearKillBuffer() { kill_.Clear(); }
  void AppendToKillBuffer(char c) { kill_.Append(c); }
  std::uint32_t DotLineNumber();
  std::uint32_t DotColumn();  // display column, tabs expanded
  // The display column of an offset in a line (0-based), and the offset shown at a column.
  std::uint32_t DisplayColumn(const TextLine& line, std::uint32_t offset) const;
  std::uint32_t OffsetAtColumn(const TextLine& line, std::uint32_t column) const;
  void SetDot(TextLine* line, std::uint32_t offset);
  // Puts the dot on a 1-based line at a display column (clamped to the text).
  void GoToLineColumn(std::uint32_t line, std::uint32_t column);

  // ---- files ----
  // Replaces the document's text with the file; the document takes the path as its name. A file
  // that does not exist leaves the document empty and named (a new file): false, no message.
  bool ReadFile(Document& doc, const std::string& path);
  bool SaveDocument(Document& doc);  // true when written or not modified
  // The document takes the path as typed (the list stays in order) and is saved as Save saves
  // it (backup, stamp, syntax check, file time), with the language of the new name. A failed
  // write leaves the old name and language.
  bool SaveDocumentAs(Document& doc, const std::string& path);  // "untitled" saved as: a new scratch
  // Whether closing a window of the document must first offer to save it: modified, and a file
  // or the new document typed into "untitled" (not another internal one).
  bool OffersSaving(const Document& doc) const {
    return (doc.flags & kDocModified) && (!(doc.flags & kDocInternal) || &doc == scratch_);
  }
  bool WriteFile(Document& doc, const std::string& path);
  // Writes the document named by the path (the current one when it is that): "Internal error:
  // File %s does not exist!" when there is none.
  bool WriteFile(const std::string& path);
  bool InsertFile(const std::string& path);  // before the current dot line
  // Reads the current document again, keeping the dot's line and column. A modified document
  // asks first; a failed read keeps the old text.
  bool Reload();
  bool Reload(Document& doc);  // every view of it keeps its line and column
  int CheckExternalChanges();

  void RememberTemporaryFile(const std::string& path);
  void DeleteTemporaryFiles();

  // ---- the system clipboard (the Win32 layer moves the texts) ----
  // The kill buffer as clipboard text when it changed since it was last copied out.
  std::optional<std::string> ClipboardTextToCopyOut();
  void ClipboardCopyOutFailed() { copiedOutVersion_ = ~std::uint64_t{0}; }  // offer it again
  // Takes clipboard text into the kill buffer (no-op for an empty text).
  void CopyClipboardTextIn(std::string_view text);

  // Reporting (through the Prompt).
  void ShowError(const std::string& text);
  void ShowInternalError(int code);

 private:
  struct ReadResult;
  bool InsertBytes(std::string_view bytes);
  bool JoinWithNext(TextLine* line);
  void CallCharacterHook(Document& doc, TextLine* line, std::uint32_t offset, char c);
  void TellSplit(Document& doc, TextLine* head, TextLine* tail, std::uint32_t offset);
  void TellJoined(Document& doc, TextLine* line, std::uint32_t joinOffset);
  void TellFreeing(Document& doc, TextLine* line);
  bool ReadLines(const std::string& path, ReadResult& out);
  void ReportReadFailure(const ReadResult& read, const std::string& path, bool missingIsError);
  void InstallText(Document& doc, ReadResult& read, const std::string& path);
  void RenameDocument(Document& doc, const std::string& name);
  bool SaveDocumentAsUnchecked(Document& doc, const std::string& path);
  void RenewScratch();
  void ChooseLanguage(Document& doc);
  bool StampCmsId(Document& doc, TextLine* line, const std::string& date);  // true for the id line
  // The file's bytes (null data when memory ran out); `stamp` dates the identification line.
  FileBuffer BuildFileBytes(Document& doc, bool stamp);
  bool WriteBytes(Document& doc, const std::string& path, std::string_view bytes, bool backup);
  void TellInserted(Document& doc, std::uint32_t first, std::uint32_t count);
  void TellRemoved(Document& doc, std::uint32_t first, std::uint32_t count);
  void TellText(Document& doc, TextLine* line, std::uint32_t offset, std::uint32_t removed, std::uint32_t inserted);
  void TellReplaced(Document& doc);
  void ResetViewsAfterRead(Document& doc);

  FileSystem& files_;
  Prompt& prompt_;
  Clock& clock_;
  std::vector<std::unique_ptr<Document>> documents_;  // sorted by key
  Document* scratch_ = nullptr;
  std::list<std::unique_ptr<EditView>> views_;
  EditView* current_ = nullptr;
  KillBuffer kill_;
  std::uint64_t copiedOutVersion_ = 0;
  std::vector<std::string> temporaryFiles_;
  // The dot line number cache: good while the document's lines are not relinked.
  void Remember(const TextLine* line, std::uint32_t number);
  const TextLine* cachedLine_ = nullptr;
  const Document* cachedDoc_ = nullptr;
  std::uint64_t cachedVersion_ = 0;
  std::uint32_t cachedNumber_ = 0;
};

}  // namespace vexal
