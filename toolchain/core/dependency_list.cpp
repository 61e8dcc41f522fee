// Formatting of the -M dependency list.
#include "toolchain/core/dependency_list.h"

#include <algorithm>
#include <cctype>

namespace vexal::toolchain {

namespace {
// Writes each header once, comparing paths without regard to case or slash direction but keeping
// their case in the output.
std::string Folded(const std::string& s) {
  std::string f = s;
  for (char& c : f) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f;
}
}  // namespace

std::string FormatDependencyList(const std::string& source, const std::vector<std::string>& headers) {
  // Starting with the source in the list keeps it out of the output like any repeat.
  std::vector<std::string> seen{Folded(source)};
  std::string out;
  for (const std::string& h : headers) {
    std::string f = Folded(h);
    if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
    seen.push_back(f);
    for (char c : h) {
      if (c == ' ') out += '\\';
      out += c == '/' ? '\\' : c;
    }
    out += "\n";
  }
  return out;
}

}  // namespace vexal::toolchain
