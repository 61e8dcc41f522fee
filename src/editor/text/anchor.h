// The seam through which everything that refers to places in a document stays right.
//
// An Anchor is a (line, offset) that the document's line primitives keep up to date: the view's
// top line, dot and mark, the saved dot and mark, bookmarks, comment-region ends and anything
// else another part attaches. Anchors are registered per line, so an edit only visits the
// anchors of the lines it touches. The rules, for an anchor on line L:
//   - n bytes inserted at offset o of L: an offset greater than o grows by n (the editing view's
//     dot is then moved behind the insertion by the primitive itself);
//   - n bytes deleted at o: an offset above o moves left by n, not below o;
//   - L split at o > 0 (L keeps the head, a new line after it takes the tail): an offset at or
//     after o moves to the new line, less o. Split at 0 puts a new empty line before L: nothing
//     moves;
//   - L joined with its successor M: anchors on M move to L, offset plus L's old length;
//   - L freed: Position anchors move to L's successor at offset 0; LineOnly anchors (bookmarks)
//     are detached: line() becomes null and the owner's callback, when set, is told;
//   - the whole text replaced (read, clear): Position anchors go to the header at offset 0,
//     LineOnly anchors are detached.
// Offsets are clamped to the line's length whenever a line shrinks.
//
// Things that count lines rather than hold line pointers (function-index entries, breakpoints
// kept by line number) implement DocumentObserver and are told of every change of line numbers.
#pragma once
#include <cstdint>
#include <functional>

#include "editor/text/text_line.h"

namespace vexal {

class Document;

enum class AnchorKind {
  Position,  // a place in the text: moves onto a neighbour when its line goes
  LineOnly,  // belongs to one line (a bookmark): detached when its line goes
};

class Anchor {
 public:
  explicit Anchor(AnchorKind kind = AnchorKind::Position) : kind_(kind) {}
  Anchor(Document& doc, TextLine* line, std::uint32_t offset, AnchorKind kind = AnchorKind::Position);
  ~Anchor();
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;

  // Places the anchor; a null line (or a null document) leaves it unset.
  void Set(Document* doc, TextLine* line, std::uint32_t offset);
  void Set(TextLine* line, std::uint32_t offset) { Set(doc_, line, offset); }
  void SetOffset(std::uint32_t offset) { offset_ = offset; }
  void Clear() { Set(doc_, nullptr, 0); }

  TextLine* line() const { return line_; }
  std::uint32_t offset() const { return offset_; }
  Document* document() const { return doc_; }
  AnchorKind kind() const { return kind_; }
  bool IsSet() const { return line_ != nullptr; }

  // Called after a LineOnly anchor was detached because its line went away.
  std::function<void(Anchor&)> onDetached;

 private:
  friend class Document;
  AnchorKind kind_;
  Document* doc_ = nullptr;
  TextLine* line_ = nullptr;
  std::uint32_t offset_ = 0;
  Anchor* prevOnLine_ = nullptr;
  Anchor* nextOnLine_ = nullptr;
};

// Line numbers are 1-based. Every notification comes after the change.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  // `count` new lines now stand at `first`..first+count-1; the lines from `first` on moved down.
  virtual void OnLinesInserted(Document& doc, std::uint32_t first, std::uint32_t count) {}
  // The lines `first`..first+count-1 are gone; the lines after them moved up by count.
  // A join of lines k and k+1 is reported as line k+1 removed.
  virtual void OnLinesRemoved(Document& doc, std::uint32_t first, std::uint32_t count) {}
  // Within one line, `removed` bytes at `offset` were replaced by `inserted` bytes.
  virtual void OnTextChanged(Document& doc, TextLine* line, std::uint32_t offset, std::uint32_t removed,
                             std::uint32_t inserted) {}
  // `head` was split at `offset`: its bytes from there on now form `tail`, the line after it.
  // (A split at offset 0 is reported as an empty line inserted before `head`, with tail null.)
  virtual void OnLineSplit(Document& doc, TextLine* head, TextLine* tail, std::uint32_t offset) {}
  // The line after `line` was appended to it; its text starts at `joinOffset`.
  virtual void OnLinesJoined(Document& doc, TextLine* line, std::uint32_t joinOffset) {}
  // The whole text was replaced (read, reload, clear): rebuild from scratch.
  virtual void OnTextReplaced(Document& doc) {}
  // The line is about to be released; its node may be reused afterwards.
  virtual void OnLineFreeing(Document& doc, TextLine* line) {}
};

}  // namespace vexal
