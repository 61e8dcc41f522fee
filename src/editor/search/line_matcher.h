// Finding the search text in one line of text: literally (letters a to z folded when case is
// ignored), as whole words only, as similar words (within an edit distance), or as a regular
// expression. A line end is never part of a match.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/regex/regex.h"

namespace vexal::search {

struct LineHit {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

class LineMatcher {
 public:
  // `flags` are "FindFlags" bits; for a regular expression `regex` is the compiled pattern
  // (kept by the caller, not owned).
  LineMatcher(std::string text, std::uint16_t flags, const regex::Regex* regex = nullptr);

  // The leftmost match starting at or after `from`.
  std::optional<LineHit> Forward(std::string_view line, std::uint32_t from) const;
  // The rightmost match that ends at or before `limit`.
  std::optional<LineHit> Backward(std::string_view line, std::uint32_t limit) const;

  const std::string& text() const { return text_; }
  bool IsPattern() const { return regex_ != nullptr; }

 private:
  std::optional<LineHit> NextCandidate(std::string_view line, std::uint32_t from) const;
  bool Accept(std::string_view line, const LineHit& hit) const;
  std::optional<LineHit> NextSimilar(std::string_view line, std::uint32_t from) const;

  std::string text_;
  std::string folded_;  // the text with a to z folded, when case is ignored
  std::uint16_t flags_;
  const regex::Regex* regex_;
};

// Letters, digits and "_".
bool IsWordCharacter(char c);
// The edit distance of two texts (insertions, deletions and substitutions cost 1), both cut to
// 512 characters; letters a to z folded when `ignoreCase`.
int EditDistance(std::string_view a, std::string_view b, bool ignoreCase);
// The largest distance (and length difference) at which a word is similar to a text of
// `length` characters.
int SimilarityLimit(std::size_t length);

}  // namespace vexal::search
