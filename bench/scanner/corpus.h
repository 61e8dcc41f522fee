// A generated C corpus for the scanner benchmark: files with the shapes real sources have.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vexal::bench {

// Writes files of about `fileBytes` each into `folder` until `totalBytes` are written; returns
// their paths.
std::vector<std::string> WriteCorpus(const std::string& folder, std::uint64_t totalBytes, std::uint64_t fileBytes);

}  // namespace vexal::bench
