// The text of one side of a change as the "Diff" dialog's panes show it: the change's lines
// with the line before and after as context, each numbered "[%4d]  " ("[%6d]  " from line
// 9501 on) and ended by CR LF, at most 200 lines of the change.
#pragma once
#include <string>

#include "utils/compare/diff_engine.h"
#include "utils/compare_ui/change_stepper.h"

namespace vexal::compare {

inline constexpr int kPaneLines = 200;

// Empty for a side without lines. `truncated` is set when the change had more lines.
std::string ChangePane(const Lines& lines, const DiffChange& change, Side side, bool& truncated);

// "Diff. %d de %d" for the change at `index` (0-based) of `total`.
std::string ChangeCounter(size_t index, size_t total);

}  // namespace vexal::compare
