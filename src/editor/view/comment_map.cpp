// Building and keeping the comment regions; see comment_map.h.
#include "editor/view/comment_map.h"

#include <algorithm>
#include <optional>

#include "editor/language/comment_regions.h"
#include "editor/language/language.h"
#include "editor/view/display_row.h"
#include "editor/view/document_lines.h"

namespace vexal {

namespace {
std::uint64_t NextEditVersion() {
  static std::uint64_t counter = 0;
  return ++counter;
}
}  // namespace

CommentMap::CommentMap(Document& doc) : doc_(doc), editVersion_(NextEditVersion()) { doc_.AddObserver(this); }

CommentMap::~CommentMap() {
  regions_.reset();  // the anchors unregister from the live document first
  doc_.RemoveObserver(this);
}

CommentMap& CommentMap::Of(Document& doc) {
  if (auto* map = dynamic_cast<CommentMap*>(doc.commentRegions.get())) return *map;
  doc.commentRegions = std::make_unique<CommentMap>(doc);
  doc.flags &= ~kDocCommentRegionsOk;
  return static_cast<CommentMap&>(*doc.commentRegions);
}

void CommentMap::Drop() {
  regions_.reset();
  count_ = 0;
  version_ = NextEditVersion();
  doc_.flags &= ~kDocCommentRegionsOk;
}

bool CommentMap::Refresh(const LanguageDef* language) {
  if ((doc_.flags & kDocCommentRegionsOk) && language == language_) return false;
  regions_.reset();
  count_ = 0;
  version_ = NextEditVersion();
  language_ = language;
  delimiters_.clear();
  if (!language) return true;
  delimiters_ = language->commentChars + language->stringChars + "\\";
  DocumentLines lines(doc_);
  const std::vector<analysis::CommentRegion> found = analysis::BuildCommentRegions(lines, *language);
  regions_ = std::make_unique<CommentRegionRecord[]>(found.size());
  for (const analysis::CommentRegion& r : found) {
    if (r.startLine < 0 || r.endLine < r.startLine || r.endLine >= lines.LineCount()) continue;
    CommentRegionRecord& rec = regions_[count_++];
    TextLine* start = const_cast<TextLine*>(lines.Node(r.startLine));
    TextLine* end = const_cast<TextLine*>(lines.Node(r.endLine));
    rec.start.Set(&doc_, start, static_cast<std::uint32_t>(std::max(r.startOffset, 0)));
    rec.end.Set(&doc_, end, static_cast<std::uint32_t>(std::max(r.endOffset, 0)));
    rec.startNumber = static_cast<std::uint32_t>(r.startLine) + 1;
    rec.endNumber = static_cast<std::uint32_t>(r.endLine) + 1;
  }
  continued_ = false;
  for (std::size_t i = 0; i < count_ && !continued_; ++i)
    continued_ = language->commentHandler == CommentHandler::C && regions_[i].endNumber > regions_[i].startNumber &&
                 regions_[i].start.line()->View().substr(regions_[i].start.offset(), 2) == "//";
  doc_.flags |= kDocCommentRegionsOk;
  return true;
}

std::size_t CommentMap::FirstEndingFrom(std::uint32_t number) const {
  const CommentRegionRecord* begin = regions_.get();
  return static_cast<std::size_t>(
      std::partition_point(begin, begin + count_, [&](const CommentRegionRecord& r) { return r.endNumber < number; }) -
      begin);
}

std::size_t CommentMap::FirstTouching(std::uint32_t number) const {
  const CommentRegionRecord* begin = regions_.get();
  const CommentRegionRecord* end = begin + count_;
  const CommentRegionRecord* it =
      std::partition_point(begin, end, [&](const CommentRegionRecord& r) { return r.endNumber < number; });
  if (it == end || it->startNumber > number) return count_;
  return static_cast<std::size_t>(it - begin);
}

bool CommentMap::ColumnsOnLine(std::uint32_t number, const TextLine& line, std::uint32_t tabWidth,
                               std::vector<ColumnRange>& out) {
  out.clear();
  const std::string_view text = line.View();
  for (std::size_t i = FirstTouching(number); i < count_ && regions_[i].startNumber <= number; ++i) {
    const CommentRegionRecord& r = regions_[i];
    if ((r.startNumber == number && r.start.line() != &line) || (r.endNumber == number && r.end.line() != &line)) {
      Drop();
      out.clear();
      return false;
    }
    ColumnRange range{0, kRowColumns};
    if (r.startNumber == number) range.begin = ColumnOfOffset(text, r.start.offset(), tabWidth, kRowColumns);
    if (r.endNumber == number) range.end = ColumnOfOffset(text, r.end.offset() + 1, tabWidth, kRowColumns);
    if (range.end > range.begin) out.push_back(range);
  }
  return true;
}

bool CommentMap::HasDelimiter(std::string_view text) const {
  return text.find_first_of(delimiters_) != std::string_view::npos;
}

bool CommentMap::HasEndpointOn(const TextLine* line) const {
  if (!count_) return false;
  const auto* lo = reinterpret_cast<const char*>(regions_.get());
  const auto* hi = reinterpret_cast<const char*>(regions_.get() + count_);
  for (const Anchor* a : doc_.AnchorsOn(line)) {
    const auto* p = reinterpret_cast<const char*>(a);
    if (p >= lo && p < hi) return true;
  }
  return false;
}

template <typename F>
void CommentMap::ForEachEndOn(const TextLine* line, F f) {
  if (!count_) return;
  const auto* lo = reinterpret_cast<const char*>(regions_.get());
  const auto* hi = reinterpret_cast<const char*>(regions_.get() + count_);
  for (Anchor* a : doc_.AnchorsOn(line)) {
    const auto* p = reinterpret_cast<const char*>(a);
    if (p < lo || p >= hi) continue;
    CommentRegionRecord& r = regions_[static_cast<std::size_t>(p - lo) / sizeof(CommentRegionRecord)];
    if (a == &r.start) f(r, r.startNumber, false);
    else if (a == &r.end) f(r, r.endNumber, true);
  }
}

void CommentMap::OnLinesInserted(Document&, std::uint32_t first, std::uint32_t count) {
  editVersion_ = NextEditVersion();
  // Regions are in order: only those ending at or after `first` move.
  for (std::size_t i = FirstEndingFrom(first); i < count_; ++i) {
    if (regions_[i].startNumber >= first) regions_[i].startNumber += count;
    regions_[i].endNumber += count;
  }
}

void CommentMap::OnLinesRemoved(Document&, std::uint32_t first, std::uint32_t count) {
  editVersion_ = NextEditVersion();
  lastRemovedFirst_ = first;
  auto shift = [&](std::uint32_t& number) {
    if (number >= first + count) number -= count;
    else if (number >= first) number = first;  // moved onto the successor
  };
  for (std::size_t i = FirstEndingFrom(first); i < count_; ++i) {
    shift(regions_[i].startNumber);
    shift(regions_[i].endNumber);
  }
}

void CommentMap::Watch(const TextLine* line) {
  if (line && !doc_.IsHeader(line) && line->length <= kWatchLimit) {
    watched_ = line;
    watchedText_.assign(line->text, line->length);
  } else {
    watched_ = nullptr;
  }
}

void CommentMap::OnTextChanged(Document&, TextLine* line, std::uint32_t offset, std::uint32_t removed,
                               std::uint32_t inserted) {
  editVersion_ = NextEditVersion();
  const std::string_view text = line->View();
  // What was removed, when the line was watched before.
  std::optional<std::string> gone;
  if (line == watched_) {
    const std::string_view old(watchedText_);
    if (removed && !inserted && old.size() == text.size() + removed && offset <= text.size() &&
        old.substr(0, offset) == text.substr(0, offset) && old.substr(offset + removed) == text.substr(offset))
      gone = watchedText_.substr(offset, removed);
    Watch(line);
  }
  if (!language_ || !(doc_.flags & kDocCommentRegionsOk)) return;
  // Strings only matter to comments on a line that has comment characters.
  const bool commentChars = text.find_first_of(language_->commentChars) != std::string_view::npos;
  const std::uint32_t from = offset ? offset - 1 : 0;
  const std::string_view around = text.substr(std::min<std::size_t>(from, text.size()), inserted + 2);
  bool touched = around.find_first_of(language_->commentChars) != std::string_view::npos ||
                 (commentChars && HasDelimiter(around)) ||
                 (around.find('\\') != std::string_view::npos && HasEndpointOn(line)) ||
                 // The end of a line inside a line comment continued with backslashes.
                 (continued_ && offset + inserted == text.size());
  if (!touched && removed) {
    if (gone) {
      touched = gone->find_first_of(language_->commentChars + "\\") != std::string::npos ||
                (commentChars && HasDelimiter(*gone));
    } else {
      // Unknown text went: any comment character left on the line, or a comment end on it,
      // may have paired with it.
      touched = commentChars || HasEndpointOn(line);
    }
  }
  if (touched) {
    Drop();
    return;
  }
  if (inserted && !removed) AdjustEnds(line, offset, inserted);
  if (removed) {
    // A comment that ran to the end of the line ends at its new last character.
    ForEachEndOn(line, [&](CommentRegionRecord& r, std::uint32_t&, bool isEnd) {
      if (isEnd && line->length && r.end.offset() >= line->length) r.end.SetOffset(line->length - 1);
    });
  }
}

bool CommentMap::RunsToLineEnd(const CommentRegionRecord& r) const {
  // A comment ends where its closer is; one without a closer (a line comment, or a comment
  // still open at the end of the text) ends with the line.
  const std::string_view end = r.end.line()->View();
  const std::uint32_t at = r.end.offset();
  if (at >= end.size()) return false;
  if (language_->commentHandler == CommentHandler::C) {
    const std::string_view start =
        r.start.line()->View().substr(std::min<std::size_t>(r.start.offset(), r.start.line()->length));
    if (start.substr(0, 2) == "//") return true;
    const bool closed = at >= 1 && end[at] == '/' && end[at - 1] == '*' &&
                        !(r.start.line() == r.end.line() && at < r.start.offset() + 3);
    return !closed;
  }
  return end[at] != '}' && end[at] != ')';
}

void CommentMap::AdjustEnds(TextLine* line, std::uint32_t offset, std::uint32_t inserted) {
  const bool atLineEnd = offset + inserted == line->length;
  ForEachEndOn(line, [&](CommentRegionRecord& r, std::uint32_t&, bool isEnd) {
    if (!isEnd) return;
    // An end marks the comment's last character: text put in before it moves it along.
    if (r.end.offset() == offset && offset + inserted < line->length) r.end.SetOffset(offset + inserted);
    // Typing right behind a comment that runs to the end of its line makes it longer.
    else if (atLineEnd && offset > 0 && r.end.offset() + 1 == offset && RunsToLineEnd(r))
      r.end.SetOffset(offset + inserted - 1);
  });
}

void CommentMap::OnLineSplit(Document&, TextLine* head, TextLine* tail, std::uint32_t) {
  watched_ = nullptr;
  editVersion_ = NextEditVersion();

  if (tail) ForEachEndOn(tail, [&](CommentRegionRecord&, std::uint32_t& number, bool) { ++number; });
  if (!language_) return;
  if (HasDelimiter(head->View()) || (tail && HasDelimiter(tail->View()))) return Drop();
  // A comment that ran to the end of the line stops at the head now.
  bool stops = false;
  if (tail)
    ForEachEndOn(tail, [&](CommentRegionRecord& r, std::uint32_t&, bool isEnd) { stops |= isEnd && RunsToLineEnd(r); });
  if (stops) return Drop();
  // A comment still open at the end of the text runs on to a new last line.
  if (tail && tail == doc_.last() && count_ && regions_[count_ - 1].end.line() == head) return Drop();
  // A new empty line after one ending in a backslash continues that line's comment.
  const TextLine* before = tail ? head : head->previous->previous;
  if (!tail && !doc_.IsHeader(head->previous) && !doc_.IsHeader(before) && before->length &&
      before->text[before->length - 1] == '\\')
    Drop();
}

void CommentMap::OnLinesJoined(Document&, TextLine* line, std::uint32_t joinOffset) {
  watched_ = nullptr;
  editVersion_ = NextEditVersion();

  if (lastRemovedFirst_ > 1)
    ForEachEndOn(line, [&](CommentRegionRecord&, std::uint32_t& number, bool) { number = lastRemovedFirst_ - 1; });
  // An end on an empty line (a comment open to the end of the text) comes to the joined line's
  // last character, not past it.
  // A comment that ran to the end of the first line runs on over what was appended.
  ForEachEndOn(line, [&](CommentRegionRecord& r, std::uint32_t&, bool isEnd) {
    if (!isEnd || !line->length) return;
    if (r.end.offset() >= line->length) r.end.SetOffset(line->length - 1);
    else if (joinOffset && r.end.offset() + 1 == joinOffset && RunsToLineEnd(r)) r.end.SetOffset(line->length - 1);
  });
  if (language_ && HasDelimiter(line->View())) Drop();
}

void CommentMap::OnTextReplaced(Document&) {
  watched_ = nullptr;
  editVersion_ = NextEditVersion();
  Drop();
}

void CommentMap::OnLineFreeing(Document&, TextLine* line) {
  watched_ = nullptr;
  editVersion_ = NextEditVersion();

  if (language_ && (HasDelimiter(line->View()) || HasEndpointOn(line))) Drop();
}

}  // namespace vexal
