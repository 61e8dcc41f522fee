// Brace levels of a C document: every matching "{" "}" pair outside comments, strings and
// character constants, with its first and last line, its nesting level (0 outermost) and the
// pairs nested in it. The margin shows the level digits; "Mark block" asks for the innermost
// pair around a line.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/text/document.h"

namespace vexal {

struct BracePair {
  std::uint32_t first = 0, last = 0;  // 1-based line numbers
  std::uint32_t level = 0;
  std::int32_t parent = -1;           // index of the enclosing pair
  std::vector<std::uint32_t> children;
};

// The pairs in the order of their opening braces. An unmatched "}" is passed over; an unmatched
// "{" makes no pair.
std::vector<BracePair> AnalyseBraces(const Document& doc);

// The innermost pair whose lines include `line`, as an index into `pairs`.
std::optional<std::size_t> InnermostPair(const std::vector<BracePair>& pairs, std::uint32_t line);

// The analysis of one document, done again after any change to it (seen through the version
// of the document's comment map, which every edit advances).
class BraceLevelCache {
 public:
  const std::vector<BracePair>& For(Document& doc);

 private:
  const Document* doc_ = nullptr;  // only compared, never followed
  std::uint64_t version_ = 0;
  std::vector<BracePair> pairs_;
};

}  // namespace vexal
