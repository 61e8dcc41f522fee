// Writing comparison reports; see report.h.
#include "utils/compare/report.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <cstdio>

namespace vexal::compare {

namespace {

// Formats a list of changes as a text report and stores it in a file. FormatReport writes a
// heading per change and calls AppendBlock for the erased and the added lines, each block holding
// at most this many lines of the change. WriteReport then appends to an earlier report, creates
// the file, or replaces other content once the user agrees.
constexpr int kBlockLines = 200;

void AppendBlock(std::string& out, const Lines& lines, int first, int count, bool& truncated) {
  const int total = static_cast<int>(lines.size());
  int shown = count;
  if (shown > kBlockLines) {
    shown = kBlockLines;
    // Only ever set here, so one cut block marks the whole report; FormatReport clears it at the
    // start.
    truncated = true;
  }
  int from = first > 0 ? first - 1 : first;
  int to = first + shown;  // exclusive
  if (shown == count && to < total) ++to;
  const bool wide = from + 1 >= 9501;
  for (int i = from; i < to && i < total; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, wide ? "[%6d]  " : "[%4d]  ", i + 1);
    out += number;
    out.append(LineBody(lines[static_cast<size_t>(i)], true));
    out += "\r\n";
  }
}

}  // namespace

// The pointers in ReportInput start as null and are dereferenced without a check, so the caller
// must set them.
std::string FormatReport(const ReportInput& in, bool& truncated) {
  truncated = false;
  std::string out = "Vexal-Diff " + in.name1 + " vs " + in.name2 + ": " + std::to_string(in.changes->size()) +
                    " changes. " + in.date + "\n";
  int number = 0;
  for (const DiffChange& c : *in.changes) {
    out += "Change " + std::to_string(++number) + "\n";
    if (c.deleted) {
      out += in.name1 + ": Erase " + std::to_string(c.deleted) + " lines beginning with line " +
             std::to_string(c.first1 + 1) + "\n";
      AppendBlock(out, *in.lines1, c.first1, c.deleted, truncated);
    }
    if (c.inserted) {
      out += in.name2 + ": Add " + std::to_string(c.inserted) + " lines beginning with line " +
             std::to_string(c.first2 + 1) + "\n";
      AppendBlock(out, *in.lines2, c.first2, c.inserted, truncated);
    }
  }
  return out;
}

int WriteReport(FileSystem& fs, Prompt& prompt, const std::string& path, const ReportInput& in) {
  bool truncated = false;
  std::string text = FormatReport(in, truncated);
  if (truncated) prompt.ShowInfo("Too many changes. Only the first 200 lines will be shown");
  std::string existing;
  FileError e = fs.ReadFile(path, existing);
  if (!e) {
    // This must match the first ten characters FormatReport writes, or earlier reports would no
    // longer be recognised and extended.
    if (existing.compare(0, 10, "Vexal-Diff") == 0) {
      std::string appended = std::string(75, '-') + "\n" + text;
      if (FileError w = fs.AppendFile(path, appended)) {
        prompt.ShowError(GetMessageText(msg::kDiskFull));
        return 2;
      }
      return 0;
    }
    if (prompt.Ask(FormatMessageText(msg::kEraseExisting, path), Buttons::YesNo) != Answer::Yes) return 2;
  } else if (e.kind != FileError::NotFound) {
    // Only a missing file may go on to the write below; after another read error the existing
    // content is unknown.
    prompt.ShowError(path + ": " + e.message);
    return 2;
  }
  if (FileError w = fs.WriteFileAtomic(path, text)) {
    prompt.ShowError(GetMessageText(msg::kDiskFull));
    return 2;
  }
  return 0;
}

}  // namespace vexal::compare
