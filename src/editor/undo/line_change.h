// Whole-line changes: the lines of a document, the one range in which two states of a text
// differ, and putting lines back through the line primitives. Redo and the records that take back
// a whole group of changes at once (a redone step, a reformatted range) are made of these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexal {

class Document;
class Editor;

std::vector<std::string> LinesOf(Document& doc);

// The range where `from` and `to` differ: in `to`, `toLines.size()` lines from `first` (1-based)
// stand where `from` had `fromLines`.
struct LineChange {
  std::uint32_t first = 1;
  std::vector<std::string> fromLines;
  std::vector<std::string> toLines;
  bool empty() const { return fromLines.empty() && toLines.empty(); }
};
LineChange Difference(const std::vector<std::string>& from, const std::vector<std::string>& to);

// Replaces `count` lines of the current document from line `first` by `lines`, through the line
// primitives (so every anchor, view and index follows). False when the range is not in the
// document or an edit failed.
bool ReplaceLines(Editor& ed, std::uint32_t first, std::uint32_t count, const std::vector<std::string>& lines);

}  // namespace vexal
