// The "Book marks" dialog: the bookmarks as lines of a list; Enter, Ok or a double click choose
// the selected one.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vexal::win32 {

// The index of the chosen line, or nothing when the user cancels (or the list is empty).
std::optional<std::size_t> ChooseBookmarkLine(HINSTANCE instance, HWND owner, const std::vector<std::string>& lines);

}  // namespace vexal::win32
