// The text a window comparison works on: line ends made LF whether the lines come from a file
// on disk (CR LF or LF) or from an editor window (no line ends kept), so that a file compares
// the same whether it is open or not.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::compare {

// CR LF becomes LF and a last line without its line end gets one.
std::string WithLfEnds(std::string_view bytes);
// The lines of a window joined, each with LF.
std::string JoinLines(const std::vector<std::string_view>& lines);

}  // namespace vexal::compare
