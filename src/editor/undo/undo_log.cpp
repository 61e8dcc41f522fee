// Recording into the undo log, and dropping records with their window or document; the
// reversing of records is in undo_replay.cpp.
#include "editor/undo/undo_log.h"

#include <algorithm>
#include <array>

#include "base/resource_ids.h"

#include "editor/text/editor.h"
#include "editor/undo/text_steps.h"

namespace vexal {

// Drops a document's records when its text is replaced (read, reload) or the document goes.
class UndoAttachment final : public DocumentAttachment, public DocumentObserver {
 public:
  // The document owns the attachment through its undo member, while the log keeps only a plain
  // pointer. Each side therefore has to tell the other when it goes.
  UndoAttachment(UndoLog& log, Document& doc) : log_(&log), doc_(doc) {
    log.attachments_.insert(this);
    doc.AddObserver(this);
  }
  ~UndoAttachment() override {
    doc_.RemoveObserver(this);
    // log_ is null when the log was destroyed first. Otherwise the records must go now, because
    // they hold the address of a document that may be about to disappear.
    if (log_) {
      log_->attachments_.erase(this);
      log_->DropDocument(&doc_);
    }
  }
  void OnTextReplaced(Document& doc) override {
    if (log_) log_->DropDocument(&doc);
  }
  // Any other change to the text is an edit, unless undo or redo is making it.
  void OnLinesInserted(Document& doc, std::uint32_t, std::uint32_t) override { Edited(doc); }
  void OnLinesRemoved(Document& doc, std::uint32_t, std::uint32_t) override { Edited(doc); }
  void OnTextChanged(Document& doc, TextLine*, std::uint32_t, std::uint32_t, std::uint32_t) override { Edited(doc); }
  void OnLineSplit(Document& doc, TextLine*, TextLine*, std::uint32_t) override { Edited(doc); }
  void OnLinesJoined(Document& doc, TextLine*, std::uint32_t) override { Edited(doc); }
  void Edited(const Document& doc) {
    if (log_) log_->NoteEdit(doc);
  }
  UndoLog* log_;
  Document& doc_;
};

bool IsJumpCommand(std::uint32_t command) {
  // Keep the size equal to the number of entries. A larger size would fill the rest with 0, and
  // command 0 would then count as a jump.
  static constexpr std::array<std::uint32_t, 13> kJumps = {
      IDM_GOTO_TOP,      IDM_GOTO_END,           IDM_GOTO_LINE,           IDM_SEARCH_FIND,
      IDM_SEARCH_DEFINITION, IDM_FUNCTIONS_LIST, IDM_SELECT_TO_LINE_END,  IDM_EDIT_RECENTER,
      IDM_SELECT_TO_LINE_START, IDM_WORD_RIGHT_JUMP, IDM_WORD_LEFT_JUMP, IDM_GOTO_NEXT_FUNCTION,
      IDM_GOTO_PREVIOUS_FUNCTION};
  return std::find(kJumps.begin(), kJumps.end(), command) != kJumps.end();
}

UndoLog& TheUndoLog() {
  static UndoLog log;
  return log;
}

// At least one record must fit: with a capacity of 0, Push would call pop_front on an empty deque.
UndoLog::UndoLog(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

// Cuts the link from each attachment still alive, so that documents outliving the log do not call
// into it from their observers or destructors.
UndoLog::~UndoLog() {
  for (UndoAttachment* a : attachments_) a->log_ = nullptr;
}

UndoPosition UndoLog::PositionOfDot(Editor& ed) {
  UndoPosition p;
  p.line = ed.DotLineNumber();
  p.column = ed.DotColumn();
  p.offset = ed.view().dot.offset();
  return p;
}

void UndoLog::RememberPosition(Editor& ed) { remembered_ = PositionOfDot(ed); }

void UndoLog::Attach(Editor& ed) {
  Document& doc = ed.document();
  // An attachment of this log is kept. One that belongs to another log is replaced, and its
  // destructor drops the document's records from that log.
  if (doc.undo && dynamic_cast<UndoAttachment*>(doc.undo.get()) &&
      static_cast<UndoAttachment*>(doc.undo.get())->log_ == this)
    return;
  doc.undo = std::make_unique<UndoAttachment>(*this, doc);
}

// Every record enters the log here, which fills in its document and serial. Attaching comes first,
// so no record is stored for a document whose end would go unnoticed. Do not hold the returned
// reference across later calls that drop records, as these may remove or shift the elements.
UndoRecord& UndoLog::Push(Editor& ed, UndoRecord record) {
  if (record.code == 10000) ed.ShowError("Registering 10000");
  Attach(ed);
  record.document = &ed.document();
  // Serials start at 1, so the initial lastPaste_ of 0 matches no record.
  record.serial = ++serial_;
  if (records_.size() >= capacity_) records_.pop_front();  // the oldest goes, not the whole log
  records_.push_back(std::move(record));
  return records_.back();
}

// The position is the remembered one, not the present dot, so RememberPosition has to come first;
// RememberAndRecord does both. The text is read from the document as it stands at this moment.
UndoRecord& UndoLog::Record(Editor& ed) {
  UndoRecord r;
  r.window = message_.window;
  r.code = message_.code;
  r.parameter = message_.parameter;
  r.extra = message_.extra;
  r.position = remembered_;
  if (r.code == kUndoChar && r.parameter == kCharBackspace) {
    r.text = TextBeforeDot(ed, r.Repeat());
  } else if (r.code == kUndoKeyDown && r.parameter == kKeyDelete) {
    r.text = TextAtDot(ed, r.Repeat());
  } else if (r.code == kUndoCommand && r.parameter == kCommandCut) {
    // Without a region the record is still written, with empty text.
    if (auto text = ed.RegionToText()) r.text = *text;
  } else if (r.code == kUndoCommand && r.parameter == kCommandPaste) {
    // Without a selection the paste begins at the remembered position; with one, it begins where
    // the selection starts, which is worked out below.
    r.at = r.position;
    if (auto region = ed.GetRegion()) {
      if (auto text = ed.RegionToText()) r.text = *text;
      // Where the selection begins: the dot or the mark, whichever comes first.
      const EditView& v = ed.view();
      // The dot's offset is limited to the line length just as GetRegion does it. Otherwise a dot
      // at 12 on a line of 8 would not be recognised as the region's start at 8.
      if (!(region->line == v.dot.line() && region->offset == std::min(v.dot.offset(), v.dot.line()->length))) {
        const TextLine* dotLine = v.dot.line();
        const std::uint32_t dotOffset = v.dot.offset();
        // PositionOfDot can only describe the dot, so the dot is moved to the region's start for a
        // moment and then put back with its stored offset.
        ed.SetDot(region->line, region->offset);
        r.at = PositionOfDot(ed);
        ed.SetDot(const_cast<TextLine*>(dotLine), dotOffset);
      }
    }
  }
  UndoRecord& pushed = Push(ed, std::move(r));
  // NotePasted finds the record by this serial, even when others have been added since.
  if (pushed.code == kUndoCommand && pushed.parameter == kCommandPaste) lastPaste_ = pushed.serial;
  return pushed;
}

UndoRecord& UndoLog::RememberAndRecord(Editor& ed) {
  RememberPosition(ed);
  return Record(ed);
}

UndoRecord& UndoLog::RecordOverwritten(Editor& ed, char c) {
  UndoRecord r;
  r.window = message_.window;
  r.code = kUndoOverwritten;
  // Going through unsigned char keeps bytes above 127 from being sign-extended: byte 0xE4 is
  // stored as 0xE4, not 0xFFFFFFE4.
  r.parameter = static_cast<unsigned char>(c);
  // Only an overwriting Enter stores the dot's position; for other characters the record keeps its
  // default position.
  if (c == '\r') r.position = PositionOfDot(ed);
  return Push(ed, std::move(r));
}

UndoRecord& UndoLog::RecordInsertion(Editor& ed, const UndoPosition& at, std::uint32_t length) {
  UndoRecord r;
  r.window = message_.window;
  r.code = kUndoCommand;
  r.parameter = kCommandInsertedText;
  // The inserted bytes themselves are not stored, only their number, so the record relies on the
  // position given to find them.
  r.extra = length;
  r.position = at;
  return Push(ed, std::move(r));
}

UndoRecord& UndoLog::RecordCompletion(Editor& ed, std::string inserted) {
  UndoRecord r;
  r.window = message_.window;
  r.code = kUndoCommand;
  r.parameter = kCommandCompletion;
  // Uses the remembered position, so RememberPosition must have been called before the completion
  // changed the text.
  r.position = remembered_;
  r.text = std::move(inserted);
  return Push(ed, std::move(r));
}

UndoRecord& UndoLog::RecordReplacement(Editor& ed, bool pattern, std::uint32_t index, const UndoPosition& at,
                                       std::string matched, std::string replacement) {
  UndoRecord r;
  r.window = message_.window;
  r.code = pattern ? kUndoPatternReplace : kUndoLiteralReplace;
  r.parameter = index;
  r.position = at;
  r.at = at;
  r.text = std::move(matched);
  r.replacement = std::move(replacement);
  return Push(ed, std::move(r));
}

UndoRecord& UndoLog::RecordPatternEnd(Editor& ed) {
  UndoRecord r;
  r.window = message_.window;
  r.code = kUndoPatternEnd;
  r.position = PositionOfDot(ed);
  return Push(ed, std::move(r));
}

void UndoLog::RecordReplaceAll(Editor& ed, bool pattern, std::vector<ReplacementStep> steps) {
  // Besides avoiding a pointless record, this protects the calls to front() below, which need at
  // least one step.
  if (steps.empty()) return;
  UndoRecord r;
  r.window = message_.window;
  r.code = pattern ? kUndoPatternReplace : kUndoLiteralReplace;
  r.position = steps.front().at;
  r.at = steps.front().at;
  // Moved only after front() has been read twice, since the list is empty afterwards.
  r.steps = std::move(steps);
  Push(ed, std::move(r));
}

// Removes the newest record whatever its window or document, so it must be called before anything
// else is recorded. An old record pushed out by the full log does not come back.
void UndoLog::TakeBack() {
  if (!records_.empty()) records_.pop_back();
}

void UndoLog::NotePasted(std::uint32_t bytes) {
  // Searches from the newest record back. If the paste record has already been dropped, nothing is
  // changed.
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (it->serial == lastPaste_) {
      it->count = bytes;
      return;
    }
}

// Goes to the newest record without checking its kind, so call it before another record is pushed.
void UndoLog::NoteAutoIndent(std::uint32_t n) {
  if (!records_.empty()) records_.back().count = n;
}

void UndoLog::NoteOutdent(std::string removed, std::uint32_t offset) {
  if (records_.empty()) return;
  records_.back().outdent = std::move(removed);
  // For an outdent, count holds the offset of the removed text rather than a number of characters
  // or lines.
  records_.back().count = offset;
}

void UndoLog::DropWindow(std::uintptr_t window) {
  std::erase_if(records_, [&](const UndoRecord& r) { return r.window == window; });
  std::erase_if(redo_, [&](const RedoStep& r) { return r.window == window; });
}

// The redo steps have to go together with the edit count. The count starts again from 0, so a step
// left behind could match it by chance and be applied to different text.
void UndoLog::DropDocument(const Document* doc) {
  std::erase_if(records_, [&](const UndoRecord& r) { return r.document == doc; });
  std::erase_if(redo_, [&](const RedoStep& r) { return r.document == doc; });
  edits_.erase(doc);
}

// Documents stay attached and the serials and edit counts run on, so recording can continue at
// once.
void UndoLog::Clear() {
  records_.clear();
  redo_.clear();
}

}  // namespace vexal
