// A document: the text of one file (or of "untitled") as a circular doubly linked list of
// TextLine nodes behind a header line, with its name, flags and the references into it.
//
// Design notes:
//   - Lines are stable nodes (see text_line.h); numbers (offsets, lengths, counts) are 32-bit.
//   - `name` keeps the path as given, because the file is opened by it; `key` is the upper-cased
//     name by which documents are compared and ordered.
//   - Every change of lines goes through the primitives of Editor (editor.h), which keep the
//     anchors right and notify the observers. The document itself offers only reading access
//     and the low-level steps those primitives are built from.
//   - Other parts keep their per-document data (function index, comment regions, undo records)
//     as attachments owned by the document; they are destroyed before the lines.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/text/anchor.h"
#include "editor/text/line_store.h"
#include "editor/text/text_line.h"

namespace vexal {

struct LanguageDef;  // defined by the source scanner

// Document flags.
inline constexpr std::uint32_t kDocModified = 2;
inline constexpr std::uint32_t kDocIncomplete = 4;       // a read failed part-way
inline constexpr std::uint32_t kDocInternal = 8;         // never offered for saving
inline constexpr std::uint32_t kDocMarked = 32;
inline constexpr std::uint32_t kDocFunctionIndexOk = 128;
inline constexpr std::uint32_t kDocCommentRegionsOk = 256;
inline constexpr std::uint32_t kDocHasCmsId = 512;
inline constexpr std::uint32_t kDocCSource = 1024;
inline constexpr std::uint32_t kDocAutosaved = 8192;

// Base of the data other parts attach to a document.
class DocumentAttachment {
 public:
  virtual ~DocumentAttachment() = default;
};

class Document {
 public:
  explicit Document(std::string name);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  TextLine* header() { return &header_; }
  const TextLine* header() const { return &header_; }
  TextLine* first() { return header_.next; }   // the header when empty
  TextLine* last() { return header_.previous; }
  const TextLine* first() const { return header_.next; }
  const TextLine* last() const { return header_.previous; }
  bool IsHeader(const TextLine* line) const { return line == &header_; }
  bool Empty() const { return header_.next == &header_; }
  std::uint32_t lineCount() const { return lineCount_; }

  const std::string& name() const { return name_; }
  const std::string& key() const { return key_; }  // upper-cased name
  void Rename(std::string name);                   // the caller keeps the document list ordered

  // The 1-based number of a line (lineCount + 1 for the header), counted from the nearer of the
  // last answer and the ends of the document.
  std::uint32_t LineNumberOf(const TextLine* line) const;
  // The line with a 1-based number; the header beyond the last line.
  TextLine* LineAt(std::uint32_t number);

  // The text as it is written: lines joined by "\n" (no final line end).
  std::string Text() const;

  std::uint32_t flags = 0;          // kDoc... values
  std::uint32_t viewCount = 0;
  std::time_t fileTime = 0;         // of the file when last read or written; 0 when unknown
  const LanguageDef* language = nullptr;
  std::string languageName;         // the language's name ("C Language" for C)
  std::uint32_t languageFlags = 0;  // the language's flags (bit value 2: "//"-style comments)
  Anchor savedDot, savedMark;       // the dot and mark of the last view that left the document

  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);
  const std::vector<DocumentObserver*>& observers() const { return observers_; }
  // Calls f for every observer, skipping those removed by an earlier call.
  template <typename F>
  void Notify(F f) {
    const std::vector<DocumentObserver*> snapshot = observers_;
    for (DocumentObserver* o : snapshot)
      if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) f(*o);
  }

  // The anchors currently on a line, in no particular order.
  std::vector<Anchor*> AnchorsOn(const TextLine* line) const;

  // Low-level steps for the editing primitives (editor.h); nothing else should call these.
  LineStore& store() { return *store_; }
  void LinkBefore(TextLine* line, TextLine* before);  // counts the line
  void Unlink(TextLine* line);                        // uncounts it
  void MoveAnchors(TextLine* from, std::uint32_t fromOffset, TextLine* to, std::int64_t delta);
  void ShiftAnchors(TextLine* line, std::uint32_t after, std::int64_t delta, bool inclusive);
  void ClampAnchors(TextLine* line);
  void DetachLineAnchors(TextLine* line);
  // Replaces all lines by `lines` (a chain from `first` to `last`, or none), releasing the old
  // ones; anchors go to the header (Position) or are detached (LineOnly).
  void ReplaceAll(std::unique_ptr<LineStore> store, TextLine* first, TextLine* last, std::uint32_t count);
  // Grows whenever lines are linked or unlinked: a remembered line number is good while it holds.
  std::uint64_t linkVersion() const { return linkVersion_; }

 private:
  friend class Anchor;
  void Register(Anchor* a);
  void Unregister(Anchor* a);

  TextLine header_;
  std::unique_ptr<LineStore> store_;
  std::uint32_t lineCount_ = 0;
  std::uint64_t linkVersion_ = 0;
  std::string name_, key_;
  std::unordered_map<const TextLine*, Anchor*> anchors_;  // line -> first anchor on it
  std::vector<DocumentObserver*> observers_;
  mutable const TextLine* hintLine_ = nullptr;
  mutable std::uint32_t hintNumber_ = 0;

 public:
  // Attachments are declared last so they go first: their anchors unregister from a live document.
  std::unique_ptr<DocumentAttachment> functionIndex;
  std::unique_ptr<DocumentAttachment> commentRegions;
  std::unique_ptr<DocumentAttachment> undo;
};

// The upper-cased form of a name, by which documents are compared.
std::string DocumentKey(std::string_view name);

}  // namespace vexal
