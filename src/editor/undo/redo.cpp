// Redo, and the undo of a whole group of lines; see undo_log.h.
#include <algorithm>

#include "editor/text/editor.h"
#include "editor/undo/text_steps.h"
#include "editor/undo/undo_log.h"

namespace vexal {

namespace {

// Marks undo or redo at work, so that their own changes do not count as edits.
class Replaying {
 public:
  // Remembers the earlier value instead of assuming false, so a nested guard does not switch the
  // flag off too early. The destructor also restores it on early returns.
  explicit Replaying(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Replaying() { flag_ = was_; }
  Replaying(const Replaying&) = delete;
  Replaying& operator=(const Replaying&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// Counts edits per document. Redo steps store the count they were made at, so a single increment
// outdates all earlier steps of that document without touching the redo list here.
void UndoLog::NoteEdit(const Document& doc) {
  if (!replaying_) ++edits_[&doc];
}

std::uint64_t UndoLog::EditsOf(const Document* doc) const {
  const auto it = edits_.find(doc);
  return it == edits_.end() ? 0 : it->second;
}

UndoOutcome UndoLog::Undo(Editor& ed, std::uintptr_t activeWindow) {
  Document& doc = ed.document();
  const EditView* view = &ed.view();
  const UndoPosition dotBefore = PositionOfDot(ed);
  // A full copy of the lines is taken because the change is found by comparing the text before and
  // after, whatever kind of record is reversed.
  std::vector<std::string> before = LinesOf(doc);
  UndoOutcome outcome;
  {
    Replaying guard(replaying_);
    outcome = UndoNewest(ed, activeWindow);
  }
  // If the undo switched to another view, the lines copied above may belong to a different
  // document, so no comparison is made and no redo step is stored.
  if ((outcome != UndoOutcome::Undone && outcome != UndoOutcome::Partial) || &ed.view() != view) return outcome;
  RedoStep step;
  step.window = activeWindow;
  step.document = &doc;
  step.edits = EditsOf(&doc);
  step.change = Difference(before, LinesOf(doc));
  step.dotBefore = dotBefore;
  step.dotAfter = PositionOfDot(ed);
  if (redo_.size() >= capacity_) redo_.pop_front();
  redo_.push_back(std::move(step));
  return outcome;
}

std::optional<std::size_t> UndoLog::RedoIndexFor(Editor& ed, std::uintptr_t activeWindow) {
  // What an edit has overtaken can never be redone.
  std::erase_if(redo_, [&](const RedoStep& r) { return r.edits != EditsOf(r.document); });
  // Searches from the newest step. If the window's newest step belongs to a document other than
  // the current one, the search ends there; an older step is not offered in its place.
  for (std::size_t j = redo_.size(); j-- > 0;)
    if (redo_[j].window == activeWindow) {
      if (redo_[j].document != &ed.document()) return std::nullopt;
      return j;
    }
  return std::nullopt;
}

bool UndoLog::CanRedo(Editor& ed, std::uintptr_t activeWindow) { return RedoIndexFor(ed, activeWindow).has_value(); }

UndoOutcome UndoLog::Redo(Editor& ed, std::uintptr_t activeWindow) {
  ed.view().mark.Clear();
  const auto index = RedoIndexFor(ed, activeWindow);
  if (!index) return UndoOutcome::Nothing;
  // The step leaves the list before it is applied, so a redo that fails is not offered again.
  RedoStep step = std::move(redo_[*index]);
  redo_.erase(redo_.begin() + static_cast<std::ptrdiff_t>(*index));
  const LineChange& c = step.change;
  {
    Replaying guard(replaying_);
    if (!ReplaceLines(ed, c.first, static_cast<std::uint32_t>(c.toLines.size()), c.fromLines)) {
      ed.ShowError("Redo: internal error");
      return UndoOutcome::Failed;
    }
    GoTo(ed, step.dotBefore);
  }
  // Undoing the redone step puts the undone state back.
  UndoRecord r;
  // The record describes the text as it stands after the redo: count is the number of lines now in
  // place (fromLines), while lines holds those that undoing must bring back (toLines), with the
  // dot returning to where the undo had left it.
  r.window = activeWindow;
  r.code = kUndoLinesReplaced;
  r.position = step.dotAfter;
  r.at.line = c.first;
  r.count = static_cast<std::uint32_t>(c.fromLines.size());
  r.lines = c.toLines;
  Push(ed, std::move(r));
  ed.view().mark.Clear();
  return UndoOutcome::Undone;
}

// Call this after SetMessage for the command, since the window is taken from the current message.
// The count is that of the new lines, which undo has to replace by the old ones.
void UndoLog::RecordLinesReplaced(Editor& ed, std::uint32_t first, std::vector<std::string> oldLines,
                                  std::uint32_t newCount, const UndoPosition& back) {
  UndoRecord r;
  r.window = message_.window;
  r.code = kUndoLinesReplaced;
  r.position = back;
  r.at.line = first;
  r.count = newCount;
  r.lines = std::move(oldLines);
  Push(ed, std::move(r));
}

}  // namespace vexal
