// One formatter run over files: reads the input whole, formats it, and writes the output. The
// output may name the input: it is replaced only once the whole result is there, so an early
// end or a failed write leaves the input as it was.
#pragma once
#include <string>

#include "analysis/format/format_options.h"

namespace vexal {
class FileSystem;
}

namespace vexal::analysis::format {

struct FormatSourceOutcome {
  bool written = false;   // the output file holds the result
  FormatResult result;    // result.complete false: the engine stopped (stopLine, reason)
  std::string error;      // a file that could not be read or written, as a sentence
};

// `crlf`: write line ends as CR LF (the program's text files on Windows).
[[nodiscard]] FormatSourceOutcome FormatSource(FileSystem& files, const std::string& inputPath, const std::string& outputPath,
                                               FormatSettings settings, bool crlf);

// "\n" to "\r\n" (a "\r\n" already there is kept).
[[nodiscard]] std::string WithCrLf(const std::string& text);

}  // namespace vexal::analysis::format
