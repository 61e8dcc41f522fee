// Candidates for completion, gathered from the current document's words.
#include "editor/input/completion.h"

#include <cctype>
#include <set>

#include "editor/input/words.h"
#include "editor/text/editor.h"

namespace vexal {

// The set both sorts and removes repeats. The limit stops the scan in document order, so with many
// matches the result holds the first names found, not the first in the alphabet.
std::vector<std::string> CompletionCandidates(Editor& ed, const std::string& prefix, std::size_t limit) {
  std::set<std::string> names;
  if (prefix.empty()) return {};
  Document& doc = ed.document();
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    std::string_view v = line->View();
    for (std::size_t i = v.find(prefix); i != std::string_view::npos; i = v.find(prefix, i + 1)) {
      // A match must start a word: for "co", "count" is taken but the "co" inside "recount" is
      // not.
      if (i > 0 && IsWordChar(v[i - 1])) continue;
      std::size_t end = i + prefix.size();
      while (end < v.size() && IsWordChar(v[end])) ++end;
      if (end == i + prefix.size() || std::isdigit(static_cast<unsigned char>(v[i]))) continue;
      names.emplace(v.substr(i, end - i));
      if (names.size() >= limit) break;
    }
    if (names.size() >= limit) break;
  }
  return {names.begin(), names.end()};
}

std::string CompleteWord(Editor& ed, const std::string& chosen) {
  // Matching is case-sensitive. With "co" before the dot and "count" chosen, "unt" is inserted; a
  // choice that is not longer inserts nothing.
  const std::string word = WordBeforeDot(ed);
  if (chosen.size() <= word.size() || chosen.compare(0, word.size(), word) != 0) return {};
  const std::string rest = chosen.substr(word.size());
  ed.InsertText(rest);
  return rest;
}

}  // namespace vexal
