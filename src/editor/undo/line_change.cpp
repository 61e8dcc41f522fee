// Whole-line changes; see line_change.h.
#include "editor/undo/line_change.h"

#include <algorithm>

#include "editor/text/editor.h"

namespace vexal {

namespace {

// Line ends go between lines, with none after the last, so callers add the outer one where they
// need it. No lines and one empty line both give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace

std::vector<std::string> LinesOf(Document& doc) {
  std::vector<std::string> lines;
  lines.reserve(doc.lineCount());
  for (TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) lines.emplace_back(line->View());
  return lines;
}

// Cuts off the common lines at both ends; what is left is the change. From a, b, c to a, x, y, c
// the prefix and suffix are 1 each, so first is 2, fromLines is b and toLines is x, y.
LineChange Difference(const std::vector<std::string>& from, const std::vector<std::string>& to) {
  std::size_t prefix = 0;
  while (prefix < from.size() && prefix < to.size() && from[prefix] == to[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The limits leave out the prefix so that no line is counted twice. From a, a to a, the prefix
  // takes the only line of the new text and the suffix stays 0.
  while (suffix < from.size() - prefix && suffix < to.size() - prefix &&
         from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
    ++suffix;
  LineChange change;
  change.first = static_cast<std::uint32_t>(prefix + 1);
  change.fromLines.assign(from.begin() + static_cast<std::ptrdiff_t>(prefix),
                          from.end() - static_cast<std::ptrdiff_t>(suffix));
  change.toLines.assign(to.begin() + static_cast<std::ptrdiff_t>(prefix), to.end() - static_cast<std::ptrdiff_t>(suffix));
  return change;
}

bool ReplaceLines(Editor& ed, std::uint32_t first, std::uint32_t count, const std::vector<std::string>& lines) {
  Document& doc = ed.document();
  const std::uint32_t n = doc.lineCount();
  // Line n + 1 is accepted as the place after the last line, where count must be 0. With n = 5 and
  // first = 4, count may be at most 2.
  if (first < 1 || first > n + 1 || count > n - (first - 1)) return false;
  if (count == 0) {
    if (lines.empty()) return true;
    if (first <= n) {
      ed.SetDot(doc.LineAt(first), 0);
      // The added line end pushes the line that stood at first down below the new ones.
      return ed.InsertText(Joined(lines) + "\n");
    }
    if (n == 0) {
      ed.SetDot(doc.header(), 0);
      return ed.InsertText(Joined(lines));
    }
    TextLine* last = doc.LineAt(n);
    ed.SetDot(last, last->length);
    // The leading line end opens a new line after the last one instead of lengthening it.
    return ed.InsertText("\n" + Joined(lines));
  }
  // Empty the range down to one empty line (its last line end stays), then fill it or, with no
  // lines to put in, take that line away too.
  TextLine* line = doc.LineAt(first);
  std::uint64_t characters = 0;
  TextLine* walk = line;
  // Counts the line ends inside the range but not the one closing it: lines of 2, 3 and 4 bytes
  // give 2 + 1 + 3 + 1 + 4 = 11.
  for (std::uint32_t i = 0; i < count; ++i, walk = walk->next) characters += walk->length + (i + 1 < count ? 1 : 0);
  ed.SetDot(line, 0);
  if (characters && !ed.Delete(characters, false)) return false;
  if (!lines.empty()) return ed.InsertText(Joined(lines));
  return ed.Delete(1, false);
}

}  // namespace vexal
