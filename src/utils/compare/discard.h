// Discarding of confusing lines: lines whose class never occurs in the other file, and lines
// whose class occurs there very often, are taken out of the difference search (and marked
// changed) unless they sit where keeping them gives a better result.
#pragma once
#include <vector>

namespace vexal::compare {

// classes: the class of each line of the file; matches: for each line, how many lines of the
// other file are in its class. Returns per line 0 (kept) or 1 (discarded).
std::vector<char> ChooseDiscards(const std::vector<int>& matches);

}  // namespace vexal::compare
