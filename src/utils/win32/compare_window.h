// The entry points of the comparison windows for the command dispatcher. Each entry hands over
// the host the windows then keep (comparison_host.h).
#pragma once
#include <windows.h>

#include <string>

#include "utils/win32/comparison_host.h"

namespace vexal {

// "Differences..." (command 1161): the "Diff/Merge" dialog and what it asks for.
void ShowDifferencesDialog(ComparisonHost& host, HWND frame);

// "Ignore spaces" and "Ignore case" as last used in the dialog (for "Show changes done since
// the last save").
void LastDifferencesOptions(bool& ignoreBlanks, bool& ignoreCase);

// Compares two files (as their windows hold them when open) and, when they differ, shows them
// side by side with the "%s vs %s" window; "Files identical" otherwise. Closes an earlier
// comparison or merge window first. False when nothing is shown.
bool StartVisualComparison(ComparisonHost& host, const std::string& a, const std::string& b, bool ignoreBlanks, bool ignoreCase);

// Shows both files side by side with the "Merge of %s and %s" window; the merge is written to
// `output` once every change is decided. False when refused or when nothing differs.
bool StartInteractiveMerge(const std::string& a, const std::string& b, const std::string& output, bool ignoreBlanks,
                           bool ignoreCase);

// Closes the comparison or merge window, if one is open, and clears its marks.
void CloseComparisonWindow();

}  // namespace vexal
