// How the project outline groups a file's functions: fewer than 8 are listed directly; up to 19
// go into two halves; more into groups of 10 (more than 50: 15, more than 100: 17), the last
// group taking the rest. Each group is labelled "%s - %s" with its first and last name.
#pragma once
#include <string>
#include <vector>

namespace vexal::project {

struct OutlineGroup {
  std::string label;                // empty when the names are listed directly
  std::vector<std::string> names;
};

// `names` in any order; they are sorted first.
std::vector<OutlineGroup> GroupFunctions(std::vector<std::string> names);

}  // namespace vexal::project
