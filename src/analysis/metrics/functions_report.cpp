/*
 * Builds a plain-text or RTF listing of functions in memory, then hands the whole result to the
 * file system in one write. WriteFunctionsReport decides from the file's present content whether
 * to append or start afresh, and asks FunctionsReportText for the text. That function sorts the
 * names, looks them up in the documents, measures a function if the options call for figures and
 * has ReportWriter render the entry. Entries are reordered afterwards only for a sort by length or
 * volume.
 */
#include "analysis/metrics/functions_report.h"
#include "base/message_numbers.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "analysis/metrics/function_metrics.h"
#include "analysis/scanner/navigation.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "base/message_table.h"

namespace vexal::analysis {
namespace {

constexpr int kCalledByWrapColumn = 70;

// Every group opened here is closed again except the outermost one, which stays open until
// FunctionsReportText adds the closing brace after the last entry.
constexpr std::string_view kRtfPrologue =
    "{\\rtf1\\ansi{\\fonttbl\\f0\\fmodern Courier 16.67 Pitch;"
    "\\f1\\froman CG Times;}\\f1\\fs24\\pgndec\\tx4250\\tx8500\\tx12500\\tx16750\r\n"
    "{\\footer{\\f1Page \\par\\chpgn}}\r\n";

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Text inside an RTF group: its control characters escaped, so a brace of the source can never
// close a group of the report.
std::string RtfText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

class ReportWriter {
 public:
  ReportWriter(std::uint32_t options) : options_(options), rtf_((options & kReportRtf) != 0) {}

  // RTF readers ignore a bare line break, so \par has to end the paragraph; the CR LF after it
  // only breaks up the file itself.
  std::string LineEnd() const { return rtf_ ? "\\par\r\n" : "\r\n"; }
  std::string Text(std::string_view t) const { return rtf_ ? RtfText(t) : std::string(t); }

  std::string Entry(const ReportDocument& doc, const FunctionEntry& f, const std::optional<FunctionMetrics>& m) const {
    std::string out = Heading(doc, f);
    if (options_ & kReportPrototypes) out += Head(doc, f);
    if ((options_ & kReportCalledBy) && !f.calledBy.Empty()) out += Callers(f);
    if ((options_ & kReportMeasures) && m) out += Measures(*m);
    return out;
  }

 private:
  std::string Heading(const ReportDocument& doc, const FunctionEntry& f) const {
    const std::string line = std::to_string(f.headLine);
    if (rtf_) return "\r\n\\par{\\bullet\\b \\xe " + RtfText(f.name) + "} [" + RtfText(doc.fileName) + "] Ligne " + line + LineEnd();
    return "\r\n" + f.name + " [" + doc.fileName + "] Ligne " + line + LineEnd();
  }

  std::string Head(const ReportDocument& doc, const FunctionEntry& f) const {
    std::int32_t first = f.startLine;
    if (options_ & kReportComments) first = std::min(first, FindDescriptionLine(*doc.lines, f));
    std::string out;
    // The body line is included because the head may end on it, as in `int f() {`. A line that is
    // exactly `{` is dropped, while an indented brace is kept.
    for (std::int32_t l = std::max(first, 0); l <= f.bodyLine && l < doc.lines->LineCount(); ++l) {
      const std::string_view text = doc.lines->Line(l);
      if (text == "{") continue;
      // Bold starts at the function's own first line, which leaves a description above it in
      // normal type. The group is closed after the loop.
      if (rtf_ && l == f.startLine) out += "{\\b\\f0 ";
      out += Text(text);
      out += LineEnd();
    }
    if (rtf_) out += "}";
    return out + "\r\n";
  }

  std::string Callers(const FunctionEntry& f) const {
    std::string out = rtf_ ? "\\par " : "";
    out += "Called by:" + LineEnd();
    int column = 1;
    bool first = true;
    for (const auto& name : f.calledBy.All()) {
      if (!first) {
        out += ", ";
        column += 2;
      }
      column += static_cast<int>(name.size());
      // With names of 40 and 30 characters the column goes from 1 to 41, to 43 with the comma,
      // then to 73. That is over 70, so the second name starts a new line and the column becomes
      // 31. The comma stays on the line before, and the first name is never moved.
      if (!rtf_ && !first && column > kCalledByWrapColumn) {
        out += LineEnd();
        column = 1 + static_cast<int>(name.size());
      }
      out += Text(name);
      first = false;
    }
    return out + LineEnd() + LineEnd();
  }

  // Gives an empty string when the measure was not asked for, so Measures can append the result
  // unconditionally. In RTF, the measure whose sort bit is set is shown in bold.
  std::string Measure(std::uint32_t bit, std::uint32_t sortBit, const std::string& text) const {
    if (!(options_ & bit)) return {};
    if (rtf_ && (options_ & sortBit)) return "{\\b " + text + "} ";
    return text;
  }

  std::string Measures(const FunctionMetrics& m) const {
    std::string out = rtf_ ? "\\par\r\n" : "";
    out += Measure(kReportLength, kReportSortLength, Format("Length: %g ", m.length));
    if (options_ & kReportComplexity) out += "Cyclomatic complexity: " + std::to_string(m.decisions) + " ";
    out += LineEnd();
    out += Measure(kReportVolume, kReportSortVolume, Format("Volume: %g ", m.volume));
    if (options_ & kReportCommentPercent) out += Format("%% Commentaries: %.3g ", m.commentPercent);
    if (options_ & kReportExpressions) out += "Number of expressions: " + std::to_string(m.statements);
    return out + LineEnd();
  }

  std::uint32_t options_;
  bool rtf_;
};

struct WrittenEntry {
  std::string text;
  double measure = -1;  // -1: not measured, kept after the measured ones in name order
};

}  // namespace

// Sort bits already set are left alone: 0x8 becomes 0x4008, while 0x8008 is returned unchanged.
std::uint32_t NormaliseReportOptions(std::uint32_t options) {
  return (options & kReportSortBits) ? options : options | kReportSortName;
}

std::string FunctionsReportText(const std::vector<ReportDocument>& documents, std::uint32_t options,
                                std::string_view dateTime, bool appendSeparator, bool newFile) {
  options = NormaliseReportOptions(options);
  const ReportWriter writer(options);
  const bool rtf = (options & kReportRtf) != 0;
  std::string out;
  if (appendSeparator) out += std::string(75, '-') + "\r\n";
  if (rtf && newFile) out += kRtfPrologue;
  out += FormatMessageText(msg::kXrefTitleOf, dateTime) + writer.LineEnd();

  std::vector<std::string> names;
  for (const auto& doc : documents)
    for (const auto& f : *doc.index) names.push_back(f.name);
  std::stable_sort(names.begin(), names.end());

  // Sorting by a measure needs that measure printed too: 0x8000 without 0x8 falls back to name
  // order. If both sorts qualify, length wins.
  const bool byLength = (options & kReportSortLength) && (options & kReportLength);
  const bool byVolume = !byLength && (options & kReportSortVolume) && (options & kReportVolume);
  std::vector<WrittenEntry> entries;
  for (const auto& name : names) {
    for (const auto& doc : documents) {
      auto it = std::find_if(doc.index->begin(), doc.index->end(), [&](const FunctionEntry& f) { return f.name == name; });
      if (it == doc.index->end()) continue;
      std::optional<FunctionMetrics> m;
      // kReportMeasures is the union of the five measure bits, so a single one of them is enough
      // to have the function scanned.
      if (options & kReportMeasures) m = MeasureFunction(*doc.lines, *it, *doc.language);
      WrittenEntry e{writer.Entry(doc, *it, m)};
      if (m && byLength) e.measure = m->length;
      if (m && byVolume) e.measure = m->volume;
      entries.push_back(std::move(e));
      break;
    }
  }
  // The order is descending, and stable so that equal measures keep the name order of the loop:
  // 12, 40, 12 gives 40, then the two 12s by name.
  if (byLength || byVolume)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const WrittenEntry& a, const WrittenEntry& b) { return a.measure > b.measure; });
  for (const auto& e : entries) out += e.text;
  if (rtf) out += "}\r\n";
  return out;
}

ReportOutcome WriteFunctionsReport(FileSystem& fs, Prompt& prompt, const std::string& path,
                                   const std::vector<ReportDocument>& documents, std::uint32_t options,
                                   std::string_view dateTime) {
  std::string existing;
  const bool exists = fs.Exists(path) && !fs.ReadFile(path, existing);
  const std::string_view mark = MessageTable::Find(msg::kXrefTitle);
  const bool isReport = exists && existing.compare(0, mark.size(), mark) == 0;
  if (exists && !isReport && prompt.Ask(FormatMessageText(msg::kEraseExisting, path), Buttons::YesNo) != Answer::Yes)
    return ReportOutcome::Declined;
  // Exactly one of the two flags is true: an append gets the line of dashes, while a new or
  // replaced file gets the prologue if RTF was chosen.
  const std::string text = FunctionsReportText(documents, options, dateTime, isReport, !isReport);
  // The whole file is replaced in one step, so a failed write never leaves half a report.
  const FileError err = fs.WriteFileAtomic(path, isReport ? existing + text : text);
  if (err) {
    prompt.ShowError("Can't write " + path + ": " + err.message);
    return ReportOutcome::Failed;
  }
  return ReportOutcome::Written;
}

}  // namespace vexal::analysis
