// One formatter run over files.
#include "analysis/format/format_source.h"

#include "analysis/format/c_formatter.h"
#include "platform/file_system.h"

namespace vexal::analysis::format {

// Looks back at the input, not the output, so "a\nb\r\n" becomes "a\r\nb\r\n". The reserve is only
// an estimate of one line end per 16 characters.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
    out += text[k];
  }
  return out;
}

FormatSourceOutcome FormatSource(FileSystem& files, const std::string& inputPath, const std::string& outputPath,
                                 FormatSettings settings, bool crlf) {
  FormatSourceOutcome outcome;
  std::string input;
  const bool finishOnly = (settings.options & kFinishOnly) != 0;
  const bool prologueOnly = (settings.options & kPrologueOnly) != 0;
  // These two runs format an empty input, so inputPath need not be readable.
  if (!finishOnly && !prologueOnly) {
    if (auto err = files.ReadFile(inputPath, input)) {
      outcome.error = "Cannot read " + inputPath + ": " + err.message;
      return outcome;
    }
  }
  if (settings.inputName.empty()) settings.inputName = inputPath;
  outcome.result = FormatText(input, settings);
  // Leaves `error` empty: the caller has to look at `result` to learn why nothing was written.
  if (!outcome.result.complete) return outcome;
  const std::string bytes = crlf ? WithCrLf(outcome.result.text) : outcome.result.text;
  // A continuation or finishing run adds to what earlier runs wrote; replacing the file would lose
  // that output.
  const bool append = (settings.options & (kContinuation | kFinishOnly)) != 0;
  if (auto err = append ? files.AppendFile(outputPath, bytes) : files.WriteFileAtomic(outputPath, bytes)) {
    outcome.error = "Cannot write " + outputPath + ": " + err.message;
    return outcome;
  }
  outcome.written = true;
  return outcome;
}

}  // namespace vexal::analysis::format
