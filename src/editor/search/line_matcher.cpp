// The matching of one line; see line_matcher.h.
#include "editor/search/line_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/search/find_flags.h"

namespace vexal::search {
namespace {

// Finds the search text within one line, as a literal, a regular expression or a similar word,
// depending on the flags. NextCandidate yields raw hits from an offset on, Accept applies the
// whole-word rule, and Forward loops over the two until a hit passes. Backward scans literals from
// the right, but for the other kinds it repeats Forward and keeps the last hit that fits. The
// matcher is not changed by searching; its text, flags and folded copy are set in the constructor.
constexpr std::size_t kDistanceCut = 512;

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The caller must ensure that at + folded.size() stays within the line, and that `folded` has
// already been through Fold.
bool EqualAt(std::string_view line, std::size_t at, std::string_view folded) {
  for (std::size_t k = 0; k < folded.size(); ++k)
    if (Fold(line[at + k]) != folded[k]) return false;
  return true;
}

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  if (!ignoreCase) return a == b;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (Fold(a[k]) != Fold(b[k])) return false;
  return true;
}

}  // namespace

bool IsWordCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes above 127 are not word characters, so a whole-word match may border on them.
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The allowed edits grow by one for every four characters: length 4 gives 6 / 4 + 1 = 2, length 10
// gives 12 / 4 + 1 = 4.
int SimilarityLimit(std::size_t length) { return static_cast<int>((length + 2) / 4 + 1); }

// Counts the insertions, deletions and replacements that turn one text into the other, so "cat"
// and "cart" give 1. Only two rows of the table are kept: row[j] is the distance from the a-prefix
// done so far to the first j characters of b. Both texts are cut to kDistanceCut, which bounds the
// time on very long words.
int EditDistance(std::string_view a, std::string_view b, bool ignoreCase) {
  a = a.substr(0, std::min(a.size(), kDistanceCut));
  b = b.substr(0, std::min(b.size(), kDistanceCut));
  std::vector<int> row(b.size() + 1), next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = ignoreCase ? Fold(a[i - 1]) == Fold(b[j - 1]) : a[i - 1] == b[j - 1];
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (same ? 0 : 1)});
    }
    std::swap(row, next);
  }
  return row[b.size()];
}

// The regex is borrowed, not owned, and must outlive the matcher. An empty folded_ later stands
// for a case-sensitive search.
LineMatcher::LineMatcher(std::string text, std::uint16_t flags, const regex::Regex* regex)
    : text_(std::move(text)), flags_(flags), regex_((flags & kFindRegex) ? regex : nullptr) {
  if (flags_ & kFindIgnoreCase) {
    folded_ = text_;
    for (char& c : folded_) c = Fold(c);
  }
}

std::optional<LineHit> LineMatcher::NextSimilar(std::string_view line, std::uint32_t from) const {
  const bool ignoreCase = flags_ & kFindIgnoreCase;
  const int limit = SimilarityLimit(text_.size());
  std::size_t at = from;
  // A word begins at a line start or after a blank or tab.
  while (at > 0 && at < line.size() && !IsBlankOrTab(line[at - 1])) ++at;
  while (at < line.size()) {
    while (at < line.size() && IsBlankOrTab(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !IsBlankOrTab(line[end])) ++end;
    if (end == at) break;
    const std::string_view word = line.substr(at, end - at);
    // Each insertion or deletion changes the length by one, so a larger length difference rules
    // the word out without building the table. The exact text itself is not reported as similar.
    const int difference = std::abs(static_cast<int>(word.size()) - static_cast<int>(text_.size()));
    if (!SameText(word, text_, ignoreCase) && difference <= limit && EditDistance(text_, word, ignoreCase) <= limit)
      return LineHit{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(word.size())};
    at = end;
  }
  return std::nullopt;
}

std::optional<LineHit> LineMatcher::NextCandidate(std::string_view line, std::uint32_t from) const {
  if (from > line.size()) return std::nullopt;
  // Similar words take precedence over a regex when both flags are set.
  if (flags_ & kFindSimilar) return NextSimilar(line, from);
  if (regex_) {
    regex::MatchResult r;
    if (!regex_->Search(line, r, from)) return std::nullopt;
    return LineHit{static_cast<std::uint32_t>(r.start[0]), static_cast<std::uint32_t>(r.Length())};
  }
  if (text_.empty() || text_.size() > line.size()) return std::nullopt;
  const auto length = static_cast<std::uint32_t>(text_.size());
  if (folded_.empty()) {
    const std::size_t at = line.find(text_, from);
    if (at == std::string_view::npos) return std::nullopt;
    return LineHit{static_cast<std::uint32_t>(at), length};
  }
  const char first = folded_[0];
  const char other = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
  for (std::size_t at = from; at + text_.size() <= line.size(); ++at) {
    const char c = line[at];
    if ((c == first || c == other) && EqualAt(line, at, folded_)) return LineHit{static_cast<std::uint32_t>(at), length};
  }
  return std::nullopt;
}

bool LineMatcher::Accept(std::string_view line, const LineHit& hit) const {
  if (!(flags_ & kFindWholeWords)) return true;
  const std::size_t end = hit.offset + hit.length;
  // The line's ends count as word boundaries. "cat" is accepted in "cat-1" but refused in "cat_1".
  const bool before = hit.offset == 0 || !IsWordCharacter(line[hit.offset - 1]);
  const bool after = end >= line.size() || !IsWordCharacter(line[end]);
  return before && after;
}

std::optional<LineHit> LineMatcher::Forward(std::string_view line, std::uint32_t from) const {
  while (auto hit = NextCandidate(line, from)) {
    if (Accept(line, *hit)) return hit;
    // Going on one past the hit's start, not its end, lets overlapping candidates be tried: for "a
    // a" in "xa a a", the hit at 1 is refused and the one at 3 accepted. It also moves past empty
    // hits.
    from = hit->offset + 1;
  }
  return std::nullopt;
}

std::optional<LineHit> LineMatcher::Backward(std::string_view line, std::uint32_t limit) const {
  limit = std::min<std::uint32_t>(limit, static_cast<std::uint32_t>(line.size()));
  if (!regex_ && !(flags_ & kFindSimilar)) {
    // The literal text compared from the right: the previous occurrence first.
    if (text_.empty() || text_.size() > limit) return std::nullopt;
    // The first place tried ends exactly at the limit: limit 10 and length 3 start at 7. Testing
    // before the decrement lets the unsigned index reach 0 and stop there.
    for (std::size_t at = limit - text_.size() + 1; at-- > 0;) {
      const bool same = folded_.empty() ? line.compare(at, text_.size(), text_) == 0 : EqualAt(line, at, folded_);
      LineHit hit{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text_.size())};
      if (same && Accept(line, hit)) return hit;
    }
    return std::nullopt;
  }
  // Patterns and similar words: the last of the forward matches that ends in time.
  std::optional<LineHit> best;
  std::uint32_t from = 0;
  while (auto hit = Forward(line, from)) {
    if (hit->offset + hit->length > limit) break;
    best = hit;
    // Hits may overlap here too: "a+" on "aaa" gives offsets 0, 1 and 2, and the one at 2 is
    // returned.
    from = hit->offset + 1;
  }
  return best;
}

}  // namespace vexal::search
