// Reversing records; see undo_log.h. Every inverse goes through the editor's line primitives,
// and a record only goes once its inverse is done.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "editor/text/editor.h"
#include "editor/undo/text_steps.h"
#include "editor/undo/undo_log.h"

namespace vexal {

namespace {

const char kPartialGroup[] = "Undo: only the last %d replacements could be undone";
const char kGroupError[] = "Undo: internal error";

bool IsGroupCode(std::uint32_t code) {
  return code == kUndoLiteralReplace || code == kUndoPatternReplace || code == kUndoPatternEnd;
}

// Puts deleted text back at the dot. When the delete took the last line away (the dot is then
// past the end), the final line end stands for that line: the lines are made again one by one.
void PutBack(Editor& ed, const std::string& text) {
  Document& doc = ed.document();
  if (!doc.IsHeader(ed.view().dot.line()) || text.empty() || text.back() != '\n') {
    ed.InsertText(text);
    return;
  }
  std::string_view rest(text.data(), text.size() - 1);
  for (;;) {
    const std::size_t nl = rest.find('\n');
    ed.SplitLine();  // an empty line before the end
    ed.SetDot(doc.last(), 0);
    ed.InsertText(rest.substr(0, nl));
    ed.SetDot(doc.header(), 0);
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
}

void ReinsertAt(Editor& ed, const UndoPosition& at, std::uint64_t remove, const std::string& text) {
  GoTo(ed, at);
  if (remove) ed.Delete(remove, false);
  ed.InsertText(text);
}

}  // namespace

UndoOutcome UndoLog::UndoNewest(Editor& ed, std::uintptr_t activeWindow) {
  ed.view().mark.Clear();
  if (records_.empty()) return UndoOutcome::Nothing;
  std::size_t index = records_.size() - 1;
  const UndoRecord& newest = records_[index];
  if (newest.window != activeWindow) {
    const bool jump = newest.code == kUndoRightClick ||
                      (newest.code == kUndoCommand && newest.parameter == kCommandSearchDefinition);
    if (jump && activateWindow && activateWindow(newest.window)) {
      const UndoPosition position = newest.position;
      records_.pop_back();
      GoTo(ed, position);
      ed.view().mark.Clear();
      return UndoOutcome::Activated;
    }
    // The newest record of the active window; the other windows keep theirs.
    std::optional<std::size_t> found;
    for (std::size_t j = records_.size(); j-- > 0;)
      if (records_[j].window == activeWindow) {
        found = j;
        break;
      }
    if (!found) return UndoOutcome::Nothing;
    index = *found;
  }
  UndoOutcome outcome = UndoOutcome::Undone;
  Replay(ed, index, outcome);
  ed.view().mark.Clear();
  return outcome;
}

void UndoLog::Replay(Editor& ed, std::size_t index, UndoOutcome& outcome) {
  if (IsGroupCode(records_[index].code)) {
    outcome = UndoGroup(ed, index);
    return;
  }
  const UndoRecord r = std::move(records_[index]);
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
  // The record of the same window before this one.
  auto previous = [&]() -> std::optional<std::size_t> {
    for (std::size_t j = std::min(index, records_.size()); j-- > 0;)
      if (records_[j].window == r.window) return j;
    return std::nullopt;
  };
  switch (r.code) {
    case kUndoOverwritten:
      if (r.parameter == kCharEnter) {
        GoTo(ed, r.position);
      } else {
        ed.Insert(1, static_cast<char>(r.parameter));
        MoveDot(ed, -1);
      }
      break;
    case kUndoKeyDown:
      switch (r.parameter) {
        case kKeyLeft:
        case kKeyRight:
          // The recorded place rather than the repeat count: a move cut short at an end of
          // the text comes back exactly.
          GoTo(ed, r.position);
          break;
        case kKeyDelete:
          GoTo(ed, r.position);
          PutBack(ed, r.text);
          GoTo(ed, r.position);
          break;
        case kKeyPageUp: case kKeyPageDown: case kKeyHome: case kKeyEnd: case kKeyUp: case kKeyDown:
          GoTo(ed, r.position);
          break;
        default: break;
      }
      break;
    case kUndoChar:
      if (r.parameter == kCharBackspace) {
        ed.InsertText(r.text);  // the dot ends behind them, where it was
      } else if (r.parameter == kCharEnter) {
        if (auto j = previous(); j && records_[*j].code == kUndoOverwritten) {
          // In overwrite mode Enter only moved the dot.
          const UndoPosition back = records_[*j].position;
          records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(*j));
          GoTo(ed, back);
          break;
        }
        // Exactly the indentation Enter added, and the line end.
        DeleteBackward(ed, std::uint64_t{r.count} + 1);
      } else if (r.parameter == '}' && !r.outdent.empty()) {
        DeleteBackward(ed, r.Repeat());
        ed.SetDot(ed.view().dot.line(), r.count);
        ed.InsertText(r.outdent);
        GoTo(ed, r.position);
      } else {
        DeleteBackward(ed, r.Repeat());
      }
      // Characters typed over others: every one overwritten comes back with them.
      if (r.parameter != kCharEnter)
        for (std::uint32_t k = 0; k < r.Repeat(); ++k) {
          auto j = previous();
          if (!j || records_[*j].code != kUndoOverwritten) break;
          Replay(ed, *j, outcome);
        }
      break;
    case kUndoCommand:
      switch (r.parameter) {
        case kCommandCut:
          ed.InsertText(r.text);
          GoTo(ed, r.position);
          break;
        case kCommandPaste:
          ReinsertAt(ed, r.at, r.count, r.text);
          GoTo(ed, r.position);
          break;
        case kCommandShiftDown: case kCommandShiftUp: case kCommandShiftRight: case kCommandShiftLeft:
          GoTo(ed, r.position);
          break;
        case kCommandCompletion: DeleteBackward(ed, r.text.size()); break;
        case kCommandInsertedText:
          GoTo(ed, r.position);
          ed.Delete(r.extra, false);
          break;
        default:
          if (IsJumpCommand(r.parameter)) GoTo(ed, r.position);
          break;
      }
      break;
    case kUndoLeftClick:
    case kUndoRightClick:
    case kUndoVScroll:
      GoTo(ed, r.position);
      break;
    case kUndoLinesReplaced:
      if (!ReplaceLines(ed, r.at.line, r.count, r.lines)) {
        ed.ShowError(kGroupError);
        outcome = UndoOutcome::Failed;
        break;
      }
      GoTo(ed, r.position);
      break;
    default: break;
  }
}

UndoOutcome UndoLog::UndoGroup(Editor& ed, std::size_t newest) {
  if (!records_[newest].steps.empty()) {
    const UndoRecord r = std::move(records_[newest]);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(newest));
    for (auto step = r.steps.rbegin(); step != r.steps.rend(); ++step)
      ReinsertAt(ed, step->at, step->replacement.size(), step->matched);
    GoTo(ed, r.steps.front().at);
    return UndoOutcome::Undone;
  }
  const std::uintptr_t window = records_[newest].window;
  std::size_t first = newest;
  std::uint32_t member = records_[newest].code;
  if (member == kUndoPatternEnd) {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(newest));
    member = kUndoPatternReplace;
    std::optional<std::size_t> last;
    for (std::size_t j = newest; j-- > 0;)
      if (records_[j].window == window) {
        last = j;
        break;
      }
    if (!last || records_[*last].code != member) {
      ed.ShowError(kGroupError);
      return UndoOutcome::Failed;
    }
    first = *last;
  }
  // The group, newest first: indexes counting down to 0.
  std::vector<std::size_t> group{first};
  for (std::size_t j = first; j-- > 0 && records_[group.back()].parameter > 0;) {
    if (records_[j].window != window) continue;
    if (records_[j].code != member || records_[j].parameter + 1 != records_[group.back()].parameter) break;
    group.push_back(j);
  }
  const bool complete = records_[group.back()].parameter == 0;
  // Newest first, each replacement is undone in the text as it was right after it.
  for (std::size_t j : group) {
    const UndoRecord& r = records_[j];
    ReinsertAt(ed, r.at, r.replacement.size(), r.text);
  }
  const UndoPosition back = records_[group.back()].at;
  for (std::size_t j : group) records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(j));
  GoTo(ed, back);
  if (complete) return UndoOutcome::Undone;
  char text[96];
  std::snprintf(text, sizeof text, kPartialGroup, static_cast<int>(group.size()));
  ed.ShowError(text);
  return UndoOutcome::Partial;
}

}  // namespace vexal
