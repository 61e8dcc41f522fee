// The functions report ("Audit"): every function of the open documents, sorted, with its head,
// its callers and its measures, as plain text or RTF, created in or appended to a report file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal {
class FileSystem;
class Prompt;
struct LanguageDef;
}  // namespace vexal

namespace vexal::analysis {

// The options word of the report dialog.
inline constexpr std::uint32_t kReportPrototypes = 0x1;
inline constexpr std::uint32_t kReportComments = 0x2;
inline constexpr std::uint32_t kReportStructures = 0x4;
inline constexpr std::uint32_t kReportLength = 0x8;
inline constexpr std::uint32_t kReportComplexity = 0x10;
inline constexpr std::uint32_t kReportVolume = 0x20;
inline constexpr std::uint32_t kReportCommentPercent = 0x40;
inline constexpr std::uint32_t kReportExpressions = 0x80;
inline constexpr std::uint32_t kReportMeasures = 0xF8;
inline constexpr std::uint32_t kReportPrinter = 0x200;
inline constexpr std::uint32_t kReportRtf = 0x400;
inline constexpr std::uint32_t kReportFile = 0x800;
inline constexpr std::uint32_t kReportCalledBy = 0x1000;
inline constexpr std::uint32_t kReportSortName = 0x4000;
inline constexpr std::uint32_t kReportSortLength = 0x8000;
inline constexpr std::uint32_t kReportSortVolume = 0x10000;
inline constexpr std::uint32_t kReportSortBits = kReportSortName | kReportSortLength | kReportSortVolume;
inline constexpr std::uint32_t kReportDefaultOptions = 0x4803;
inline constexpr std::string_view kReportDefaultFile = "vexalfn.prt";
inline constexpr std::string_view kReportDefaultFileNotice = "Using default file vexalfn.prt";

// One open document as the report reads it. The index's calledBy sets are expected current.
struct ReportDocument {
  std::string fileName;
  const LineSource* lines = nullptr;
  const std::vector<FunctionEntry>* index = nullptr;
  const LanguageDef* language = nullptr;
};

// The options as the dialog leaves them: "Name" stands whenever no sort bit is set.
[[nodiscard]] std::uint32_t NormaliseReportOptions(std::uint32_t options);

// The report's text. `appendSeparator` starts it with the line of dashes that separates it from
// an earlier report in the same file; `newFile` writes the RTF prologue.
[[nodiscard]] std::string FunctionsReportText(const std::vector<ReportDocument>& documents, std::uint32_t options,
                                              std::string_view dateTime, bool appendSeparator, bool newFile);

enum class ReportOutcome { Written, Declined, Failed };
// Writes the report into `path`: appended after an earlier report, or, when the file holds
// something else, only after "%s exists already. Erase it?" is answered Yes.
[[nodiscard]] ReportOutcome WriteFunctionsReport(FileSystem& fs, Prompt& prompt, const std::string& path,
                                                 const std::vector<ReportDocument>& documents, std::uint32_t options,
                                                 std::string_view dateTime);

}  // namespace vexal::analysis
