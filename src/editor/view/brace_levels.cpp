// The brace analysis; see brace_levels.h.
#include "editor/view/brace_levels.h"

#include "editor/view/comment_map.h"

namespace vexal {

// Finds brace pairs in one pass over the lines with a stack of open braces, so each "}" closes the
// newest open "{". If some never close, a second pass drops them and rebuilds indexes and levels.
// The cache reruns this when the document or its edit version differs, and the innermost-pair
// lookup relies on the resulting order of opening lines.
std::vector<BracePair> AnalyseBraces(const Document& doc) {
  std::vector<BracePair> pairs;
  std::vector<std::uint32_t> open;  // indexes of pairs still open
  bool inBlock = false;
  std::uint32_t number = 0;
  for (const TextLine* line = doc.header()->next; line != doc.header(); line = line->next) {
    ++number;
    const std::string_view t = line->View();
    for (std::size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      if (inBlock) {
        if (c == '*' && i + 1 < t.size() && t[i + 1] == '/') inBlock = false, ++i;
        continue;
      }
      if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
        inBlock = true, ++i;
      } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
        break;
      } else if (c == '"' || c == '\'') {
        // A literal left unclosed hides only the rest of its line, as no quote state carries over.
        for (++i; i < t.size() && t[i] != c; ++i)
          if (t[i] == '\\') ++i;
      } else if (c == '{') {
        BracePair p;
        p.first = number;
        p.level = static_cast<std::uint32_t>(open.size());
        p.parent = open.empty() ? -1 : static_cast<std::int32_t>(open.back());
        pairs.push_back(p);
        open.push_back(static_cast<std::uint32_t>(pairs.size() - 1));
      } else if (c == '}' && !open.empty()) {
        const std::uint32_t index = open.back();
        open.pop_back();
        pairs[index].last = number;
        if (pairs[index].parent >= 0) pairs[pairs[index].parent].children.push_back(index);
      }
    }
  }
  // Pairs never closed are not pairs: drop them and renumber the references.
  if (!open.empty()) {
    std::vector<std::int32_t> renumber(pairs.size(), -1);
    std::vector<BracePair> kept;
    for (std::size_t i = 0; i < pairs.size(); ++i)
      if (pairs[i].last) renumber[i] = static_cast<std::int32_t>(kept.size()), kept.push_back(pairs[i]);
    // Parents still index the old list here. For "{ { }" the inner pair's parent was dropped, so
    // it gets parent -1 and level 0.
    for (BracePair& p : kept) {
      while (p.parent >= 0 && renumber[p.parent] < 0) p.parent = pairs[p.parent].parent;
      if (p.parent >= 0) p.parent = renumber[p.parent];
      for (std::uint32_t& child : p.children) child = static_cast<std::uint32_t>(renumber[child]);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
      std::uint32_t level = 0;
      for (std::int32_t q = kept[i].parent; q >= 0; q = kept[q].parent) ++level;
      kept[i].level = level;
    }
    pairs = std::move(kept);
  }
  return pairs;
}

std::optional<std::size_t> InnermostPair(const std::vector<BracePair>& pairs, std::uint32_t line) {
  std::optional<std::size_t> best;
  // First lines never decrease, so the search can stop early; on equal levels the earlier pair
  // wins.
  for (std::size_t i = 0; i < pairs.size() && pairs[i].first <= line; ++i)
    if (pairs[i].last >= line && (!best || pairs[i].level > pairs[*best].level)) best = i;
  return best;
}

const std::vector<BracePair>& BraceLevelCache::For(Document& doc) {
  // Versions come from one counter shared by all documents, so a new document at a reused address
  // still misses the cache.
  const std::uint64_t version = CommentMap::Of(doc).editVersion();
  if (doc_ != &doc || version_ != version) {
    pairs_ = AnalyseBraces(doc);
    doc_ = &doc;
    version_ = version;
  }
  return pairs_;
}

}  // namespace vexal
