// The search state and its editor-level operations; see search_session.h.
#include "editor/search/search_session.h"

#include <algorithm>

#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"

namespace vexal::search {
namespace {

// Turns the search text and flags into a cached matcher and runs it over views, for a single find,
// a find over several views or a replace-all. These operations get their matcher from Matcher()
// first, so an expression that does not compile stops them before the dot or the document is
// touched. A find that succeeds ends in SelectMatch, and the next one starts from the mark or dot
// set there, so the selection doubles as the search position. Places that must outlast edits or a
// change of view are held in anchors.
constexpr std::uint16_t kMatchFlags = kFindRegex | kFindIgnoreCase | kFindWholeWords | kFindSimilar;
constexpr std::uint32_t kReplaceCommand = 1120;

// A text already in the list moves to the front instead of standing there twice. A new one pushes
// out the oldest: 16 entries become 17 and are cut back to 16. `text` must not refer to an element
// of `list`, because the erase and the insertion move the elements.
void PutFirst(std::vector<std::string>& list, const std::string& text) {
  if (text.empty()) return;
  std::erase(list, text);
  list.insert(list.begin(), text);
  if (list.size() > kHistoryLength) list.resize(kHistoryLength);
}

// Whether place a comes before place b in the document.
bool Before(Document& doc, const TextLine* aLine, std::uint32_t aOffset, const TextLine* bLine, std::uint32_t bOffset) {
  if (aLine == bLine) return aOffset < bOffset;
  return doc.LineNumberOf(aLine) < doc.LineNumberOf(bLine);
}

}  // namespace

// Built on the first call. The session has to stay at its address, because the cached matcher is
// given a pointer to the session's own regex_.
SearchSession& TheSearch() {
  static SearchSession session;
  return session;
}

void SearchSession::RememberTexts() {
  PutFirst(history, text);
  PutFirst(replacementHistory, replacement);
}

const LineMatcher* SearchSession::Matcher() {
  const std::uint16_t wanted = flags & kMatchFlags;
  // Similar search wins over the expression option: with both set nothing is compiled, and the
  // regex bit is taken out of the flags given to the matcher.
  const bool pattern = (wanted & kFindRegex) && !(wanted & kFindSimilar);
  const bool ignoreCase = wanted & kFindIgnoreCase;
  // When Compile returns false, compiled_ stays false and the next call tries again, even with the
  // same text. The old matcher is dropped first because it was built on the expression being
  // replaced.
  if (pattern && (!compiled_ || compiledText_ != text || compiledIgnoreCase_ != ignoreCase)) {
    matcher_.reset();
    compiledText_ = text;
    compiledIgnoreCase_ = ignoreCase;
    compiled_ = regex_.Compile(text, ignoreCase);
    error_ = regex_.Error();
  }
  if (pattern && !regex_.Compiled()) return nullptr;
  // Callers get a pointer into matcher_, which holds until a call with another text or other match
  // flags builds a new matcher.
  if (!matcher_ || matcherText_ != text || matcherFlags_ != wanted) {
    matcher_.emplace(text, pattern ? wanted : static_cast<std::uint16_t>(wanted & ~kFindRegex), &regex_);
    matcherText_ = text;
    matcherFlags_ = wanted;
  }
  return &*matcher_;
}

// The dot goes behind the match so that a forward search continues after it: a match at offset 4
// of length 3 puts the mark at 4 and the dot at 7.
void SearchSession::SelectMatch(Editor& ed, const FoundText& found) {
  EditView& v = ed.view();
  v.mark.Set(&v.document(), found.line, found.offset);
  ed.SetDot(found.line, found.offset + found.length);
  v.redraw |= kRedrawAll | kRedrawDotMoved;
  lastMatch = found;
}

FindResult SearchSession::FindInView(Editor& ed, bool backwards, SearchScope scope) {
  if (text.empty()) return FindResult::Empty;
  const LineMatcher* m = Matcher();
  if (!m) return FindResult::Malformed;
  EditView& v = ed.view();
  Document& doc = v.document();
  TextPlace start{v.dot.line(), v.dot.offset()};
  // After a match at 4 to 7 the dot is at 7, and searching back from there would give the same
  // match again. Starting at the mark, when it is the earlier of the two, gets past it.
  if (backwards && v.HasMark() && v.mark.document() == &doc &&
      Before(doc, v.mark.line(), v.mark.offset(), start.line, start.offset))
    start = {v.mark.line(), v.mark.offset()};
  SearchRequest request{backwards, (flags & kFindWrap) != 0, scope};
  auto found = FindInDocument(doc, *m, start, request);
  if (!found) return FindResult::NotFound;
  SelectMatch(ed, *found);
  return FindResult::Found;
}

FindResult SearchSession::FindAcrossViews(Editor& ed, const std::vector<EditView*>& order, bool backwards) {
  if (text.empty()) return FindResult::Empty;
  const LineMatcher* m = Matcher();
  if (!m) return FindResult::Malformed;
  if (order.empty()) return FindInView(ed, backwards);
  EditView& first = *order.front();
  ed.MakeViewCurrent(first);
  Document& startDoc = first.document();
  Anchor startPoint(startDoc, first.dot.line(), first.dot.offset());
  const std::uint16_t saved = flags;
  // With wrap on, this search would go round in the first view before the others had their turn.
  // Wrap is not among kMatchFlags, so the Matcher() call inside FindInView keeps the matcher and
  // `m` stays valid.
  flags &= static_cast<std::uint16_t>(~kFindWrap);
  FindResult r = FindInView(ed, backwards);
  flags = saved;
  if (r != FindResult::NotFound) return r;
  const SearchRequest whole{backwards, false, {}};
  for (std::size_t i = 1; i < order.size(); ++i) {
    Document& doc = order[i]->document();
    // The header follows the last line in the ring of lines, so a backward search starts there to
    // have the whole document before it.
    const TextPlace from = backwards ? TextPlace{doc.header(), 0} : TextPlace{doc.first(), 0};
    if (auto found = FindInDocument(doc, *m, from, whole)) {
      ed.MakeViewCurrent(*order[i]);
      SelectMatch(ed, *found);
      return FindResult::Found;
    }
  }
  // Back in the first window: the part before the point where the search began.
  ed.MakeViewCurrent(first);
  const TextPlace from = backwards ? TextPlace{startDoc.header(), 0} : TextPlace{startDoc.first(), 0};
  if (auto found = FindInDocument(startDoc, *m, from, whole); found && startPoint.IsSet()) {
    const bool inTime = backwards ? !Before(startDoc, found->line, found->offset, startPoint.line(), startPoint.offset())
                                  : Before(startDoc, found->line, found->offset, startPoint.line(), startPoint.offset());
    if (inTime) {
      SelectMatch(ed, *found);
      return FindResult::Found;
    }
  }
  if (startPoint.IsSet()) ed.SetDot(startPoint.line(), startPoint.offset());
  return FindResult::NotFound;
}

ReplaceOutcome SearchSession::ReplaceAllInView(Editor& ed, UndoLog& log, bool wholeDocument, SearchScope scope,
                                               const std::function<Confirmation(EditView&)>& ask) {
  ReplaceOutcome out;
  // Reset before the early returns, so that they do not leave the count of an earlier run.
  lastCount = 0;
  if (text.empty()) return out;
  const LineMatcher* m = Matcher();
  if (!m) {
    out.malformed = true;
    return out;
  }
  EditView& v = ed.view();
  Document& doc = v.document();
  if (doc.Empty()) return out;
  TextLine* first = scope.first ? scope.first : doc.first();
  TextLine* last = scope.last ? scope.last : doc.last();
  // Replacing moves the dot and edits the lines, so the old dot and top are kept as anchors and
  // put back only if these are still set.
  Anchor savedDot(doc, v.dot.line(), v.dot.offset());
  Anchor savedTop(doc, v.top.line(), v.top.offset());

  TextPlace start{v.dot.line(), v.dot.offset()};
  bool inScope = false;
  // Looks for the dot's line between `first` and `last`. A dot outside the scope makes the run
  // start at the scope's first line.
  for (TextLine* l = first; !doc.IsHeader(l); l = l->next) {
    if (l == start.line) inScope = true;
    if (inScope || l == last) break;
  }
  if (wholeDocument || !inScope) start = {first, 0};
  Anchor startPoint(doc, start.line, start.offset);
  // A second phase is needed only when something lies before the start, so a run from offset 0 of
  // the first line does not wrap.
  const bool wrap = (flags & kFindWrap) && !wholeDocument && !(start.line == first && start.offset == 0);

  std::vector<ReplacementStep> steps;
  bool askEach = (flags & kFindConfirm) && ask;
  const bool pattern = m->IsPattern();

  // Replaces the matches from `line`/`from` on, through `stop` (the line where this phase
  // ends) and, on that line, before `stopOffset` when `bounded`. False when cancelled.
  auto phase = [&](TextLine* line, std::uint32_t from, TextLine* stop, bool bounded) {
    std::uint32_t number = doc.LineNumberOf(line);
    for (;;) {
      auto hit = m->Forward(line->View(), from);
      // The offset is asked of the anchor at each test, since replacements earlier in this line
      // shift the point where the run began.
      if (hit && bounded && line == stop && hit->offset >= startPoint.offset()) hit.reset();
      if (!hit) {
        if (line == stop || doc.IsHeader(line->next)) return true;
        line = line->next, from = 0, ++number;
        continue;
      }
      if (askEach) {
        SelectMatch(ed, FoundText{line, hit->offset, hit->length});
        const Confirmation answer = ask(v);
        if (answer == Confirmation::Cancel) return false;
        if (answer == Confirmation::No) {
          // A refused match is passed by one character, not by its length: after No to "aa" at 0
          // in "aaa", the one at 1 can still be offered.
          from = hit->offset + 1;
          continue;
        }
        if (answer == Confirmation::All) askEach = false;
      }
      ReplacementStep step;
      // The matched text has to be copied before Delete removes it from the line.
      step.matched.assign(line->text + hit->offset, hit->length);
      step.replacement = replacement;
      ed.SetDot(line, hit->offset);
      if (hit->length) ed.Delete(hit->length, false);
      ed.InsertText(replacement);
      step.at = {number, ed.DisplayColumn(*line, hit->offset), hit->offset};
      steps.push_back(std::move(step));
      ++out.count;
      // Continues behind the inserted text, so replacing "a" with "aa" at offset 4 goes on at 6
      // and does not match its own result.
      from = hit->offset + static_cast<std::uint32_t>(replacement.size());
      if (hit->length == 0) ++from;  // an empty match moves on by one character
    }
  };

  bool done = phase(start.line, start.offset, last, false);
  // Cancelling the first phase skips the second. Replacements made until then stay in the
  // document, are counted and still go into the undo record below.
  if (done && wrap) done = phase(first, 0, startPoint.line(), true);
  out.cancelled = !done;

  log.SetMessage({v.window, kUndoCommand, kReplaceCommand, 0});
  log.RecordReplaceAll(ed, pattern, std::move(steps));
  if (savedDot.IsSet()) ed.SetDot(savedDot.line(), savedDot.offset());
  if (savedTop.IsSet()) v.top.Set(&doc, savedTop.line(), savedTop.offset());
  v.mark.Clear();
  v.redraw |= kRedrawAll;
  lastCount = out.count;
  return out;
}

}  // namespace vexal::search
