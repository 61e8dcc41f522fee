// The results of a build in the output window's "build" list: the diagnostics file's lines
// with the result line; a double click goes to the file and line a diagnostic names.
#pragma once
#include <string>
#include <vector>

namespace vexal::project::win32 {

// Fills the list (wrapped to its width) and shows it; `folder` resolves relative names.
void ShowBuildResults(const std::vector<std::string>& lines, const std::string& folder);
// Opens the file of the list's line `index` at its line; false when the line is no diagnostic.
bool GoToDiagnosticOf(int index);
// The list as shown (for tests and the status line).
const std::vector<std::string>& ResultLines();

}  // namespace vexal::project::win32
