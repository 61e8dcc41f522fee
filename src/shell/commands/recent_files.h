// The recent-files entries of the File menu: the first four of the recently closed list,
// shown lower-cased and shortened, and the list after one of them is opened.
#pragma once
#include <deque>
#include <string>
#include <string_view>

namespace vexal {

inline constexpr int kFirstRecentCommand = 1214;
inline constexpr int kRecentMenuEntries = 4;

// The menu text of a path: lower-cased; a name without folder under the working directory; a
// text longer than 35 characters as its first three characters, "..." and its last part.
std::string RecentFileMenuText(std::string_view path, std::string_view workingDirectory);
// Whether a menu item's text is a recent-file entry (a drive letter, a colon, a backslash).
bool IsRecentFileMenuText(std::string_view text);
// Takes entry `position` (0-based) out of the list; the later ones move up. Empty when there
// is no such entry.
std::string TakeRecentFile(std::deque<std::string>& list, int position);

}  // namespace vexal
