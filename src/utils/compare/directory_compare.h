// Comparison of two folders: the names matching each wild-card pattern, split into those only
// in the first folder, only in the second, and in both (names upper-cased, sorted).
#pragma once
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vexal::compare {

struct DirectoryComparison {
  std::vector<std::string> onlyFirst, onlySecond, both;
  std::string error;  // empty on success
};

// "*" and "?" wild cards, case ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern);

DirectoryComparison CompareDirectories(FileSystem& fs, const std::string& dir1, const std::string& pattern1,
                                       const std::string& dir2, const std::string& pattern2);

}  // namespace vexal::compare
