// The "Diff" dialog: the current change of two texts in two panes with "<< &Previous",
// "&Next >>" and the counter; for comparisons that do not open editor windows (the files of
// two directories, revisions, the changes since the last save).
#pragma once
#include <windows.h>

#include <string>

namespace vexal {

// Compares the two files as they are on disk (never an open window's text) and shows the
// dialog, or "Files identical". `title1` and `title2` name the files in the captions (empty:
// the paths). Returns 0 identical, 1 shown, 2 a file could not be read or compared.
int ShowChangesDialog(HWND owner, const std::string& file1, const std::string& file2, const std::string& title1,
                      const std::string& title2, bool ignoreBlanks, bool ignoreCase);

}  // namespace vexal
