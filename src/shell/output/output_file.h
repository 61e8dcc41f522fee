// "Save to file" of the output list: the header "Vexal output window <tab>: <ctime>" and every
// line, with CR LF line ends, written whole or not at all through the file system.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace vexal::output {

// The file's text. `ctimeText` is the local time in ctime form, which ends with a line feed.
[[nodiscard]] std::string FormatOutputFile(std::string_view tabLabel, std::string_view ctimeText,
                                           const std::vector<std::string>& lines);

struct SaveOutcome {
  bool saved = false;
  std::string message;  // the transient message on success, the error text otherwise
};

// An empty list writes nothing ("Nothing to print"). A failed write leaves an existing file as
// it was and says what failed.
[[nodiscard]] SaveOutcome SaveOutputList(FileSystem& files, const std::string& path, std::string_view tabLabel,
                                         std::string_view ctimeText, const std::vector<std::string>& lines);

}  // namespace vexal::output
