// "Reformat...": the C formatter over the current document. The dialog fills a request; the
// result replaces the document's text as one undoable change, or goes into a file. When the
// engine cannot follow the text to its end nothing is changed and the user is told the line.
#pragma once
#include <cstdint>
#include <string>

#include "analysis/format/format_options.h"

namespace vexal {
class Editor;
class FileSystem;
class UndoLog;
}  // namespace vexal

namespace vexal::analysis {

inline constexpr const char* kFormatNeedsOutputText = "Indicate the output file name if file output is requested";
// "%u" the line, "%s" why.
inline constexpr const char* kFormatStoppedText = "The formatter stopped at line %u (%s): nothing was changed";
inline constexpr const char* kFormatDoneText = "Reformatted";

// The dialog's fields: the input file, the output file (empty: the editor), the bits and sizes.
struct FormatRequest {
  std::string input;
  std::string output;
  std::uint32_t options = format::kDefaultOptions;
  std::uint32_t sizes = format::kDefaultSizes;
};

// Where the saved formatter options live ("IndentOptions", "IndentConstants").
struct FormatterDefaults {
  std::int32_t* options = nullptr;
  std::int32_t* sizes = nullptr;
};

// The options the dialog opens with: the saved ones, for the editor and not RTF.
[[nodiscard]] FormatRequest InitialFormatRequest(const std::string& documentName, const FormatterDefaults& saved);

// size texts are the fields as typed.
[[nodiscard]] std::string CheckFormatOutput(const FormatRequest& request);

enum class ReformatOutcome { Replaced, Written, Stopped, Failed, Nothing };

struct ReformatResult {
  ReformatOutcome outcome = ReformatOutcome::Nothing;
  std::string message;  // what the user is shown (stopped or failed), or the status text
};

// Runs the engine for an accepted request. The current document is the input when the request
// names it (its text as shown, saved or not); otherwise the file is read. With no output name
// the current document takes the result as one undo record.
[[nodiscard]] ReformatResult RunReformatRequest(Editor& editor, UndoLog& undo, FileSystem& files,
                                                const FormatRequest& request, bool crlf);

// Keeps the accepted options as the saved ones when their "Save" bit is set.
void RememberFormatOptions(const FormatRequest& request, const FormatterDefaults& saved);

}  // namespace vexal::analysis
