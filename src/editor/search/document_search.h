// Finding the search text in a document: forwards or backwards from a place, within the whole
// document or the lines of one function, optionally wrapping around to the other end and
// stopping where the search began.
#pragma once
#include <cstdint>
#include <optional>

#include "editor/search/line_matcher.h"
#include "editor/text/document.h"

namespace vexal::search {

struct TextPlace {
  TextLine* line = nullptr;  // the header stands for the end of the document
  std::uint32_t offset = 0;
};

struct FoundText {
  TextLine* line = nullptr;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// The lines searched: from `first` to `last` (both included); null ends mean the document's.
struct SearchScope {
  TextLine* first = nullptr;
  TextLine* last = nullptr;
};

struct SearchRequest {
  bool backwards = false;
  bool wrap = false;
  SearchScope scope;
};

// Forwards: the first match starting at or after `start` (an empty match right at `start` is
// passed over, so a repeated search always moves on). Backwards: the last match ending at or
// before `start`. With wrap the search goes on from the other end of the scope up to `start`.
std::optional<FoundText> FindInDocument(Document& doc, const LineMatcher& matcher, TextPlace start,
                                        const SearchRequest& request);

}  // namespace vexal::search
