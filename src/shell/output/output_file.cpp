// Writing the output list to a file (see output_file.h).
#include "shell/output/output_file.h"
#include "base/message_numbers.h"

#include "base/message_table.h"

namespace vexal::output {

namespace {


void AppendWithCrLf(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

}  // namespace

// Builds the whole text in memory so that it can be written in one call. The reserved size is only
// an estimate that spares reallocations; the string grows if the text turns out longer.
std::string FormatOutputFile(std::string_view tabLabel, std::string_view ctimeText, const std::vector<std::string>& lines) {
  std::string out;
  std::size_t size = 64 + ctimeText.size();
  for (const std::string& line : lines) size += line.size() + 2;
  out.reserve(size);
  AppendWithCrLf(out, "Vexal output window ");
  AppendWithCrLf(out, tabLabel);
  AppendWithCrLf(out, ": ");
  AppendWithCrLf(out, ctimeText);
  // A time text in ctime form already ends the header line, so a line end is added only when it is
  // missing or the text is empty.
  if (ctimeText.empty() || ctimeText.back() != '\n') out += "\r\n";
  for (const std::string& line : lines) {
    AppendWithCrLf(out, line);
    out += "\r\n";
  }
  return out;
}

// Checks for lines before touching the file system, so an empty list leaves the target alone.
SaveOutcome SaveOutputList(FileSystem& files, const std::string& path, std::string_view tabLabel,
                           std::string_view ctimeText, const std::vector<std::string>& lines) {
  if (lines.empty()) return {false, "Nothing to print"};
  const FileError error = files.WriteFileAtomic(path, FormatOutputFile(tabLabel, ctimeText, lines));
  if (error) {
    // The numbered message carries the path, and the file system's own explanation follows on a
    // second line when there is one.
    std::string text = FormatMessageText(msg::kOpenForWriting, path);
    if (!error.message.empty()) text += "\n" + error.message;
    return {false, text};
  }
  return {true, std::to_string(lines.size()) + " lines written to " + path};
}

}  // namespace vexal::output
