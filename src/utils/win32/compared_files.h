// What the comparison and merge windows share: the texts of the two files (an open window's
// text stands for its file), the two editor windows side by side, the current change marked
// and scrolled into view in each, and the one comparison window that may exist at a time.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "utils/compare_ui/change_stepper.h"

namespace vexal::win32 {

struct ComparedFile {
  std::string path;  // full path
  std::string text;  // LF line ends
};

// The file's text, from its window when it is open; shows an error and returns nothing when
// it cannot be read.
std::optional<ComparedFile> LoadForComparison(const std::string& name);

// The full path of a name (relative names from the current directory).
std::string FullPathOf(const std::string& name);
bool SamePath(const std::string& a, const std::string& b);

// Opens (or brings forward) both files and places their windows side by side, file 1 left.
bool OpenSideBySide(const std::string& path1, const std::string& path2, HWND& left, HWND& right);

// Marks the side's lines of the current change in the window (clearing earlier marks) and
// scrolls the window to it. A window closed meanwhile is left alone.
void ShowSideInWindow(HWND window, const compare::SideView& side);
void ClearMarksInWindow(HWND window);

// Fills the two captions of the comparison or merge window and marks both windows.
void ShowChange(HWND dialog, HWND left, HWND right, const compare::DiffChange& change);

// The one comparison window: registering a new one closes the one before.
void RegisterComparisonWindow(HWND window);
void ForgetComparisonWindow(HWND window);

// Where the small window goes: the bottom right of the frame's client area.
void PlaceComparisonWindow(HWND window);

}  // namespace vexal::win32
