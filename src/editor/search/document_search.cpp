// The document walk of a search; see document_search.h.
#include "editor/search/document_search.h"

namespace vexal::search {
namespace {

// Walks the document's linked lines from the start place, asking the LineMatcher for a hit in each
// line. FindInDocument settles the bounds and the start, then hands over to Forwards or Backwards.
// Each of these runs from the start to the far end of the scope and, with wrap, a second time from
// the opposite end back to the start line. The document's header line ends a walk in either
// direction.
struct Bounds {
  TextLine* first;
  TextLine* last;
};

Bounds BoundsOf(Document& doc, const SearchScope& scope) {
  return {scope.first ? scope.first : doc.first(), scope.last ? scope.last : doc.last()};
}

// Walks the scope line by line, so the cost grows with its length. The header and a null line are
// never inside.
bool Inside(Document& doc, const Bounds& b, const TextLine* line) {
  for (TextLine* l = b.first; !doc.IsHeader(l); l = l->next) {
    if (l == line) return true;
    if (l == b.last) break;
  }
  return false;
}

std::optional<FoundText> Forwards(Document& doc, const LineMatcher& m, const Bounds& b, TextPlace start, bool wrap) {
  // Phase one: from the start to the end of the scope.
  if (!doc.IsHeader(start.line)) {
    for (TextLine* l = start.line;; l = l->next) {
      std::uint32_t from = l == start.line ? start.offset : 0;
      auto hit = m.Forward(l->View(), from);
      // Without this second try, an empty match at the start place would be found again by each
      // repeated search.
      if (hit && hit->length == 0 && l == start.line && hit->offset == start.offset)
        hit = m.Forward(l->View(), from + 1);
      if (hit) return FoundText{l, hit->offset, hit->length};
      if (l == b.last || doc.IsHeader(l->next)) break;
    }
  }
  if (!wrap) return std::nullopt;
  // Phase two: from the top of the scope up to the start.
  for (TextLine* l = b.first; !doc.IsHeader(l); l = l->next) {
    auto hit = m.Forward(l->View(), 0);
    if (l == start.line) {
      // The leftmost hit decides: if it is not before the start, no other is. With the start at
      // offset 5, a hit at 2 counts and one at 5 does not, since phase one covered it.
      if (hit && hit->offset < start.offset) return FoundText{l, hit->offset, hit->length};
      break;
    }
    if (hit) return FoundText{l, hit->offset, hit->length};
    if (l == b.last) break;
  }
  return std::nullopt;
}

std::optional<FoundText> Backwards(Document& doc, const LineMatcher& m, const Bounds& b, TextPlace start, bool wrap) {
  TextLine* begin = start.line;
  std::uint32_t limit = start.offset;
  // The header has no text to search, so the walk begins at the end of the last line in scope.
  if (doc.IsHeader(begin)) begin = b.last, limit = b.last->length;
  for (TextLine* l = begin;; l = l->previous) {
    auto hit = m.Backward(l->View(), l == begin ? limit : l->length);
    if (hit) return FoundText{l, hit->offset, hit->length};
    if (l == b.first || doc.IsHeader(l->previous)) break;
  }
  if (!wrap) return std::nullopt;
  for (TextLine* l = b.last; !doc.IsHeader(l); l = l->previous) {
    auto hit = m.Backward(l->View(), l->length);
    if (l == start.line) {
      // Mirrors the forward case: with the start at offset 5, a last hit at 7 counts and one at 2
      // does not.
      if (hit && hit->offset >= start.offset) return FoundText{l, hit->offset, hit->length};
      break;
    }
    if (hit) return FoundText{l, hit->offset, hit->length};
    if (l == b.first) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundText> FindInDocument(Document& doc, const LineMatcher& matcher, TextPlace start,
                                        const SearchRequest& request) {
  if (doc.Empty()) return std::nullopt;
  const Bounds b = BoundsOf(doc, request.scope);
  // A start outside the function searched begins at the function's near end.
  if (request.scope.first && !Inside(doc, b, start.line))
    start = request.backwards ? TextPlace{b.last, b.last->length} : TextPlace{b.first, 0};
  // Only an unscoped search can still have a null line here, as the scoped case was placed above.
  if (!start.line) start = {doc.first(), 0};
  return request.backwards ? Backwards(doc, matcher, b, start, request.wrap)
                           : Forwards(doc, matcher, b, start, request.wrap);
}

}  // namespace vexal::search
