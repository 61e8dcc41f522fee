// Mapping changes to the functions that hold them; see function_changes.h.
#include "utils/compare/function_changes.h"

namespace vexal::compare {

FunctionChanges ClassifyChanges(const std::vector<DiffChange>& changes, const std::vector<FunctionSpan>& functions) {
  FunctionChanges out;
  std::vector<char> hit(functions.size(), 0);
  for (const DiffChange& c : changes) {
    // A pure deletion sits between two lines of file 2; it belongs to the function around it.
    const int from = c.first2 + 1;
    const int to = c.inserted ? c.first2 + c.inserted : c.first2;
    bool inside = false;
    for (size_t f = 0; f < functions.size(); ++f) {
      const FunctionSpan& span = functions[f];
      const bool overlaps = c.inserted ? (from <= span.lastLine && to >= span.firstLine)
                                       : (to >= span.firstLine && to < span.lastLine);
      if (overlaps) {
        hit[f] = 1;
        inside = true;
      }
    }
    if (!inside) out.outsideLines.push_back(from);
  }
  for (size_t f = 0; f < functions.size(); ++f)
    if (hit[f]) out.modified.push_back(functions[f].name);
  return out;
}

}  // namespace vexal::compare
