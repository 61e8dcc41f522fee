// Comparison reports: a text file that starts with "Vexal-Diff" and lists each change with
// the lines it erases and adds, a context line on each side and line numbers.
#pragma once
#include <string>

#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/compare/diff_engine.h"

namespace vexal::compare {

struct ReportInput {
  std::string name1, name2;  // as shown in the report
  const Lines* lines1 = nullptr;
  const Lines* lines2 = nullptr;
  const std::vector<DiffChange>* changes = nullptr;
  std::string date;  // current date and time, as CMS writes dates
};

// The report text. `truncated` is set when a change had more lines than a block shows.
std::string FormatReport(const ReportInput& in, bool& truncated);

// Writes the report to `path`: appended after a separator to an earlier report, written over
// a foreign file only when the user agrees. Returns 0 when written, 2 when not.
int WriteReport(FileSystem& fs, Prompt& prompt, const std::string& path, const ReportInput& in);

}  // namespace vexal::compare
