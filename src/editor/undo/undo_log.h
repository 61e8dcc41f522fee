// The undo log: one ring of records shared by all document windows, newest last. When it is
// full the oldest record goes (rather than the whole log). Undo takes the newest record of the
// active window and reverses it through the editor's line primitives.
//
// The input layer records each action before performing it: SetMessage with the message that
// caused it, RememberPosition for the dot, then Record (which adds what the message needs:
// the characters a Backspace or Delete is about to remove, the selection a Cut or Paste is about
// to replace). An action that turns out not to happen is taken back. Afterwards the action
// notes what it did that the record cannot know beforehand (NotePasted, NoteAutoIndent,
// NoteOutdent).
//
// Records belong to a document: reloading it or freeing it drops them, and so does closing a
// window (DropWindow).
//
// Redo takes back an undo. Each undo notes how it changed the lines and where the dot was before
// it; Redo puts those lines and the dot back and writes a record of its own (code 1029) so that
// the redone step can be undone again. Redo works until the next edit of the document: any
// change to its text other than by undo or redo drops what could be redone. The same record is
// how a command that rewrites many lines at once is undone as one group (RecordLinesReplaced).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/undo/line_change.h"
#include "editor/undo/undo_record.h"

namespace vexal {

class Editor;
class UndoAttachment;

inline constexpr std::size_t kUndoRingSize = 255;

struct UndoMessage {
  std::uintptr_t window = 0;
  std::uint32_t code = 0;
  std::uint32_t parameter = 0;
  std::uint32_t extra = 0;
};

enum class UndoOutcome {
  Nothing,     // no record of the active window
  Undone,
  Activated,   // went back to another window (a right click or a definition jump there)
  Partial,     // a replace-all only partly in the log: what was there is undone
  Failed,      // the group's records are inconsistent: nothing undone
};

class UndoLog {
 public:
  explicit UndoLog(std::size_t capacity = kUndoRingSize);
  ~UndoLog();
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;

  // Makes the window current in the editor (for undo across windows); may be left empty.
  std::function<bool(std::uintptr_t window)> activateWindow;

  void SetMessage(const UndoMessage& message) { message_ = message; }
  const UndoMessage& message() const { return message_; }
  void RememberPosition(Editor& ed);
  // Writes a record from the current message and the remembered position.
  UndoRecord& Record(Editor& ed);
  UndoRecord& RememberAndRecord(Editor& ed);
  // A character overwritten in overwrite mode.
  UndoRecord& RecordOverwritten(Editor& ed, char c);
  // Text inserted by a keyboard macro: `length` bytes from `at`.
  UndoRecord& RecordInsertion(Editor& ed, const UndoPosition& at, std::uint32_t length);
  // Text inserted by completion, ending at the dot.
  UndoRecord& RecordCompletion(Editor& ed, std::string inserted);
  // One replacement of a replace-all: `at` is where the replacement text now begins.
  UndoRecord& RecordReplacement(Editor& ed, bool pattern, std::uint32_t index, const UndoPosition& at,
                                std::string matched, std::string replacement);
  UndoRecord& RecordPatternEnd(Editor& ed);
  // A whole replace-all as one record, however many replacements it made: one undo reverses
  // all of them. Nothing is recorded for an empty list.
  void RecordReplaceAll(Editor& ed, bool pattern, std::vector<ReplacementStep> steps);
  void TakeBack();

  void NotePasted(std::uint32_t bytes);  // on the last paste record
  void NoteAutoIndent(std::uint32_t n);  // on the newest record, an Enter
  void NoteOutdent(std::string removed, std::uint32_t offset);  // on the newest record, a "}"

  UndoOutcome Undo(Editor& ed, std::uintptr_t activeWindow);
  // Redoes the newest undo of the active window; Nothing when there is none to redo.
  UndoOutcome Redo(Editor& ed, std::uintptr_t activeWindow);
  [[nodiscard]] bool CanRedo(Editor& ed, std::uintptr_t activeWindow);
  // One record for a command that replaced `oldLines` from line `first` by `newCount` lines of the
  // current document: undo puts the old lines back and returns the dot to `back`.
  void RecordLinesReplaced(Editor& ed, std::uint32_t first, std::vector<std::string> oldLines, std::uint32_t newCount,
                           const UndoPosition& back);

  void DropWindow(std::uintptr_t window);
  void DropDocument(const Document* doc);
  void Clear();

  std::size_t size() const { return records_.size(); }
  std::size_t capacity() const { return capacity_; }
  const std::deque<UndoRecord>& records() const { return records_; }
  static UndoPosition PositionOfDot(Editor& ed);

 private:
  friend class UndoAttachment;
  UndoRecord& Push(Editor& ed, UndoRecord record);
  void Attach(Editor& ed);
  void Replay(Editor& ed, std::size_t index, UndoOutcome& outcome);
  UndoOutcome UndoGroup(Editor& ed, std::size_t newest);
  UndoOutcome UndoNewest(Editor& ed, std::uintptr_t activeWindow);
  void NoteEdit(const Document& doc);
  std::uint64_t EditsOf(const Document* doc) const;
  std::optional<std::size_t> RedoIndexFor(Editor& ed, std::uintptr_t activeWindow);

  // What an undo changed: applying `change` backwards (toLines back to fromLines) and putting the
  // dot at `dotBefore` redoes it. Valid while the document has had no edit since (`edits`).
  struct RedoStep {
    std::uintptr_t window = 0;
    const Document* document = nullptr;
    std::uint64_t edits = 0;
    LineChange change;
    UndoPosition dotBefore, dotAfter;
  };

  std::size_t capacity_;
  std::deque<UndoRecord> records_;
  UndoMessage message_;
  UndoPosition remembered_;
  std::uint64_t serial_ = 0;
  std::uint64_t lastPaste_ = 0;  // serial of the last paste record
  std::set<UndoAttachment*> attachments_;
  std::deque<RedoStep> redo_;
  std::map<const Document*, std::uint64_t> edits_;  // edits of each document outside undo and redo
  bool replaying_ = false;
};

// The log of the running program.
UndoLog& TheUndoLog();

}  // namespace vexal
