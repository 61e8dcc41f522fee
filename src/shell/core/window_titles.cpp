/*
 * Builds caption and status texts from plain values, without touching a window.
 */
#include "shell/core/window_titles.h"

#include <cctype>
#include <cstdio>

namespace vexal {

std::string LowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string FrameTitle(const std::string& projectName) {
  if (projectName.empty()) return "vexal";
  return LowerCase("vexal-" + projectName);
}

std::string DocumentTitle(const std::string& path, const std::string& workingDir, bool modified) {
  std::string shown = path;
  std::string dir = UpperCase(workingDir);
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  std::string upperPath = UpperCase(path);
  // Both sides are upper-cased, so the folder matches in any case. The separator after it is
  // required, or "c:\work" would also match "c:\workshop\a.c". The length check leaves at least
  // one character to show after the separator.
  if (!dir.empty() && upperPath.size() > dir.size() + 1 && upperPath.compare(0, dir.size(), dir) == 0 &&
      (upperPath[dir.size()] == '\\' || upperPath[dir.size()] == '/')) {
    shown = path.substr(dir.size() + 1);
  }
  shown = LowerCase(shown);
  if (modified) shown += '*';
  return shown;
}

std::string LineStatusText(unsigned line, int column, const std::string& functionName, bool modified) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%u:%d", line, column + 1);
  std::string text = functionName.empty() ? std::string(buf) : functionName + " " + buf;
  if (modified) text += " *";
  return text;
}

}  // namespace vexal
