// Recent-file menu texts and the list update when one is opened.
#include "shell/commands/recent_files.h"

#include <cctype>

namespace vexal {

namespace {
// Paths from the recent list are turned into short menu texts, such texts are recognised again by
// their drive prefix, and a chosen entry is removed from the list by position. Only TakeRecentFile
// changes the list.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string RecentFileMenuText(std::string_view path, std::string_view workingDirectory) {
  std::string full(path);
  if (full.find_first_of("\\/:") == std::string::npos && !workingDirectory.empty()) {
    std::string dir(workingDirectory);
    if (dir.back() != '\\') dir += '\\';
    full = dir + full;
  }
  full = Lower(full);
  if (full.size() <= 35) return full;
  const std::size_t slash = full.find_last_of("\\/");
  const std::string last = slash == std::string::npos ? full : full.substr(slash + 1);
  // A 40-character path such as "c:\projects\vexal\source\editor\main.cpp" becomes
  // "c:\...main.cpp". Keeping the first three characters lets IsRecentFileMenuText still recognise
  // it.
  return full.substr(0, 3) + "..." + last;
}

bool IsRecentFileMenuText(std::string_view text) {
  return text.size() >= 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && text[2] == '\\';
}

std::string TakeRecentFile(std::deque<std::string>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return {};
  std::string path = list[static_cast<std::size_t>(position)];
  list.erase(list.begin() + position);
  return path;
}

}  // namespace vexal
