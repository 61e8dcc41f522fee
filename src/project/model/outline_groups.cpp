// Grouping of function names for the project outline.
#include "project/model/outline_groups.h"

#include <algorithm>

namespace vexal::project {

// Sorts the names and cuts them into consecutive runs, so a label's first and last name bracket
// its whole group; an empty list gives no group at all.
std::vector<OutlineGroup> GroupFunctions(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::vector<OutlineGroup> groups;
  const std::size_t n = names.size();
  if (n < 8) {
    if (n > 0) groups.push_back({{}, names});
    return groups;
  }
  std::size_t size = n < 20 ? n / 2 : n > 100 ? 17 : n > 50 ? 15 : 10;
  for (std::size_t start = 0; start < n;) {
    // With 9 names size is 4, and groups.empty() makes the second half take 5 instead of leaving a
    // third group of 1.
    std::size_t count = (n - start > size && (n >= 20 || groups.empty())) ? size : n - start;
    OutlineGroup g;
    g.names.assign(names.begin() + static_cast<std::ptrdiff_t>(start),
                   names.begin() + static_cast<std::ptrdiff_t>(start + count));
    g.label = g.names.front() + " - " + g.names.back();
    groups.push_back(std::move(g));
    start += count;
  }
  return groups;
}

}  // namespace vexal::project
