// Browse files (".xrf"): written by the compiler outside this program, read here to find where
// an identifier is defined. The file is untrusted input: every number and offset is checked,
// and anything out of place answers "not found".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vexal {
class FileSystem;
}

namespace vexal::analysis {

struct BrowseHit {
  std::string identifier;
  std::int32_t line = 0;  // 1-based
  std::string file;       // the source file named by the browse file
  std::string text;       // the lines from line - 1 to line + 4, joined by "\n"
};

// The browse file of a document: its file name without folder, with the extension ".xrf", in
// the make folder.
std::string BrowseFilePath(const std::string& makeFolder, const std::string& documentPath);

std::optional<BrowseHit> LookUpBrowseFile(FileSystem& files, const std::string& browsePath,
                                          const std::string& identifier);

}  // namespace vexal::analysis
