// The comparison of two directories: the dialog "Differences between two directories" with
// the names found in one directory only and in both; "Details" compares each pair still
// listed, into the report file or through the "Diff" dialog.
#pragma once
#include <windows.h>

#include <string>

namespace vexal {

// `name1` and `name2` are directories, each with an optional wild-card pattern after the last
// "\" ("*.*" without). An empty `report` shows each differing pair in the "Diff" dialog.
void ShowDirectoryComparison(HWND owner, const std::string& name1, const std::string& name2,
                             const std::string& report, bool ignoreBlanks, bool ignoreCase);

}  // namespace vexal
