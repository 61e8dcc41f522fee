// The document record, its line list and its anchor registry; see document.h.
#include "editor/text/document.h"

#include <cstdint>

#include <algorithm>
#include <cctype>

namespace vexal {

// Holds a document's lines as a ring closed by the header, and a registry that maps a line to the
// doubly linked chain of its anchors. Anchor::Set goes through Register and Unregister, so moving
// an anchor relinks these chains; code here that moves anchors works from a copied list, while
// code that changes only offsets walks the chain itself. LinkBefore, Unlink and ReplaceAll update
// the line count, raise the link version and drop the hint that LineNumberOf and LineAt share.
// Telling the observers is left to the caller.
std::string DocumentKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

Document::Document(std::string name) : store_(std::make_unique<LineStore>()) {
  // An empty document is the header linked to itself, so linking and walking need no null checks.
  header_.next = header_.previous = &header_;
  Rename(std::move(name));
}

Document::~Document() {
  // Attachments hold anchors and observe the document: let them go while it is whole.
  undo.reset();
  commentRegions.reset();
  functionIndex.reset();
  // Anchors that outlive this body, savedDot and savedMark among them, are unset by hand, so their
  // destructors do not call Unregister on a dying document.
  for (auto& [line, first] : anchors_) {
    for (Anchor* a = first; a;) {
      Anchor* next = a->nextOnLine_;
      a->doc_ = nullptr;
      a->line_ = nullptr;
      a->prevOnLine_ = a->nextOnLine_ = nullptr;
      a = next;
    }
  }
  anchors_.clear();
}

void Document::Rename(std::string name) {
  name_ = std::move(name);
  key_ = DocumentKey(name_);
}

void Document::Register(Anchor* a) {
  // For a line without anchors this creates an entry holding null, which then ends the new chain.
  Anchor*& head = anchors_[a->line_];
  a->prevOnLine_ = nullptr;
  a->nextOnLine_ = head;
  if (head) head->prevOnLine_ = a;
  head = a;
}

// Only the first anchor of a chain lacks a predecessor, so only its removal touches the map. The
// entry goes with its last anchor; a->line_ must still be the line it was registered under.
void Document::Unregister(Anchor* a) {
  if (a->prevOnLine_) {
    a->prevOnLine_->nextOnLine_ = a->nextOnLine_;
  } else {
    auto it = anchors_.find(a->line_);
    if (it != anchors_.end()) {
      if (a->nextOnLine_) {
        it->second = a->nextOnLine_;
      } else {
        anchors_.erase(it);
      }
    }
  }
  if (a->nextOnLine_) a->nextOnLine_->prevOnLine_ = a->prevOnLine_;
  a->prevOnLine_ = a->nextOnLine_ = nullptr;
}

// The result is a copy, so a caller can move or detach the anchors while going through it.
std::vector<Anchor*> Document::AnchorsOn(const TextLine* line) const {
  std::vector<Anchor*> out;
  auto it = anchors_.find(line);
  if (it == anchors_.end()) return out;
  for (Anchor* a = it->second; a; a = a->nextOnLine_) out.push_back(a);
  return out;
}

void Document::AddObserver(DocumentObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void Document::RemoveObserver(DocumentObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Passing the header as `before` appends the line at the end, in an empty document too.
void Document::LinkBefore(TextLine* line, TextLine* before) {
  line->next = before;
  line->previous = before->previous;
  before->previous->next = line;
  before->previous = line;
  ++lineCount_;
  ++linkVersion_;
  hintLine_ = nullptr;
}

// The line must be linked, as both neighbours are dereferenced. Anchors on it stay registered
// under it, so they have to be moved or detached separately.
void Document::Unlink(TextLine* line) {
  line->previous->next = line->next;
  line->next->previous = line->previous;
  line->next = line->previous = nullptr;
  --lineCount_;
  ++linkVersion_;
  hintLine_ = nullptr;
}

// Splitting at 5 fits fromOffset 5 and delta -5: an anchor at 8 lands at 3 on `to`, one at 4
// stays. A join fits fromOffset 0 with the first line's old length as delta.
void Document::MoveAnchors(TextLine* from, std::uint32_t fromOffset, TextLine* to, std::int64_t delta) {
  // Every anchor on `from` at or after fromOffset goes to `to` with its offset changed by delta.
  for (Anchor* a : AnchorsOn(from)) {
    if (a->offset_ < fromOffset) continue;
    const std::int64_t offset = std::max<std::int64_t>(0, static_cast<std::int64_t>(a->offset_) + delta);
    a->Set(this, to, static_cast<std::uint32_t>(offset));
  }
}

// The line stays the same, so offsets are changed without relinking. For 4 bytes deleted at 10
// (delta -4), an anchor at 20 goes to 16 and one at 12 stops at 10 instead of 8. For 3 inserted at
// 10, one at 11 goes to 14, and one at exactly 10 moves only when `inclusive` is set.
void Document::ShiftAnchors(TextLine* line, std::uint32_t after, std::int64_t delta, bool inclusive) {
  auto it = anchors_.find(line);
  if (it == anchors_.end()) return;
  for (Anchor* a = it->second; a; a = a->nextOnLine_) {
    if (a->offset_ < after || (!inclusive && a->offset_ == after)) continue;
    std::int64_t offset = static_cast<std::int64_t>(a->offset_) + delta;
    if (delta < 0) offset = std::max<std::int64_t>(offset, after);
    a->offset_ = static_cast<std::uint32_t>(offset);
  }
}

// Reads line->length, so the line must already have its new length.
void Document::ClampAnchors(TextLine* line) {
  auto it = anchors_.find(line);
  if (it == anchors_.end()) return;
  for (Anchor* a = it->second; a; a = a->nextOnLine_) a->offset_ = std::min(a->offset_, line->length);
}

void Document::DetachLineAnchors(TextLine* line) {
  for (Anchor* a : AnchorsOn(line)) {
    if (a->kind_ != AnchorKind::LineOnly) continue;
    a->Set(this, nullptr, 0);
    if (a->onDetached) a->onDetached(*a);
  }
}

void Document::ReplaceAll(std::unique_ptr<LineStore> store, TextLine* first, TextLine* last, std::uint32_t count) {
  // Every anchor off the header goes to it (or is detached) before the old lines go.
  std::vector<Anchor*> moving;
  // The anchors are collected first because Set adds and erases entries of anchors_, which must
  // not happen while the map is being iterated.
  for (auto& [line, head] : anchors_) {
    if (line == &header_) continue;
    for (Anchor* a = head; a; a = a->nextOnLine_) moving.push_back(a);
  }
  for (Anchor* a : moving) {
    if (a->kind_ == AnchorKind::LineOnly) {
      a->Set(this, nullptr, 0);
      if (a->onDetached) a->onDetached(*a);
    } else {
      a->Set(this, &header_, 0);
    }
  }
  // Anchors that were on the header already were skipped above; they keep their offsets, cut to
  // the header's length.
  ClampAnchors(&header_);
  // The old store is released by this assignment, so from here on no anchor may refer to an old
  // line.
  store_ = store ? std::move(store) : std::make_unique<LineStore>();
  if (first) {
    header_.next = first;
    first->previous = &header_;
    header_.previous = last;
    last->next = &header_;
  } else {
    header_.next = header_.previous = &header_;
  }
  lineCount_ = first ? count : 0;
  ++linkVersion_;
  hintLine_ = nullptr;
}

std::uint32_t Document::LineNumberOf(const TextLine* line) const {
  if (line == &header_) return lineCount_ + 1;
  if (hintLine_ == line) return hintNumber_;
  // Walk outwards from the hint and inwards from both ends at once; the nearest wins.
  const TextLine* fwd = header_.next;
  const TextLine* bwd = header_.previous;
  std::uint32_t fwdNumber = 1, bwdNumber = lineCount_;
  const TextLine* up = hintLine_;
  const TextLine* down = hintLine_;
  std::uint32_t upNumber = hintNumber_, downNumber = hintNumber_;
  for (std::uint32_t steps = 0; steps <= lineCount_; ++steps) {
    std::uint32_t found = 0;
    if (fwd == line) found = fwdNumber;
    else if (bwd == line) found = bwdNumber;
    else if (up == line) found = upNumber;
    else if (down == line) found = downNumber;
    // Numbers start at 1, so 0 means that no cursor has reached the line yet.
    if (found) {
      hintLine_ = line;
      hintNumber_ = found;
      return found;
    }
    fwd = fwd->next, ++fwdNumber;
    bwd = bwd->previous, --bwdNumber;
    // The cursors from the hint stop at the header, since their numbers would be wrong once they
    // wrapped round.
    if (up && up != &header_) up = up->previous, --upNumber;
    if (down && down != &header_) down = down->next, ++downNumber;
  }
  return 0;  // not a line of this document
}

TextLine* Document::LineAt(std::uint32_t number) {
  if (number == 0 || number > lineCount_) return &header_;
  // Walk from the nearest of the first line, the last line and the last answer.
  const std::uint32_t fromStart = number - 1, fromEnd = lineCount_ - number;
  // Without a usable hint this exceeds both other distances, so the walk starts at an end.
  std::uint32_t fromHint = UINT32_MAX;
  if (hintLine_ && hintLine_ != &header_ && hintNumber_ >= 1 && hintNumber_ <= lineCount_)
    fromHint = number > hintNumber_ ? number - hintNumber_ : hintNumber_ - number;
  TextLine* line;
  if (fromHint <= fromStart && fromHint <= fromEnd) {
    line = const_cast<TextLine*>(hintLine_);
    for (std::uint32_t n = hintNumber_; n < number; ++n) line = line->next;
    for (std::uint32_t n = hintNumber_; n > number; --n) line = line->previous;
  } else if (fromStart <= fromEnd) {
    line = header_.next;
    for (std::uint32_t i = 1; i < number; ++i) line = line->next;
  } else {
    line = header_.previous;
    for (std::uint32_t i = lineCount_; i > number; --i) line = line->previous;
  }
  hintLine_ = line;
  hintNumber_ = number;
  return line;
}

std::string Document::Text() const {
  std::string out;
  for (const TextLine* l = header_.next; l != &header_; l = l->next) {
    // A document without lines and one with a single empty line both give an empty string.
    if (l != header_.next) out += '\n';
    out.append(l->text, l->length);
  }
  return out;
}

}  // namespace vexal
