// "Reformat...".
#include "analysis/commands/reformat_command.h"

#include <algorithm>
#include <cctype>

#include "analysis/format/c_formatter.h"
#include "analysis/format/format_source.h"
#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "base/resource_ids.h"
#include "base/text_format.h"
#include "platform/file_system.h"

namespace vexal::analysis {
namespace {

// The match ignores letter case and nothing else: `SRC\Main.c` equals `src\main.C`, but a relative
// and a full path to one file differ. Taking the characters as unsigned char keeps bytes above 127
// in the range std::toupper accepts.
bool SamePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// Line breaks go between lines and not after the last, so the lines `a` and `b` give `a\nb`, three
// characters. ReplaceDocumentText relies on this length for its deletion, and RunReformatRequest
// fits the formatter's text to the same form before comparing.
std::string DocumentText(const Document& doc) {
  std::string text;
  for (const TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    if (line != doc.first()) text += '\n';
    text.append(line->View());
  }
  return text;
}

std::string Stopped(const format::FormatResult& r) { return vexal::FormatText(kFormatStoppedText, r.stopLine, r.reason); }

// The whole text of the current document becomes `text`, recorded as one replacement so one
// undo brings the old text back.
void ReplaceDocumentText(Editor& ed, UndoLog& undo, std::string old, std::string text) {
  EditView& view = ed.view();
  Document& doc = view.document();
  // Taken before the text goes, since the dot is moved to the start for the deletion.
  const std::uint32_t dotLine = ed.DotLineNumber();
  ed.SetDot(doc.first(), 0);
  // The count has one character per line break and starts from the first line, so it spans the
  // whole text.
  if (!old.empty()) ed.Delete(old.size(), false);
  ed.InsertText(text);
  ReplacementStep step;
  step.at = {1, 0, 0};
  // Both strings are moved only here, after the deletion has used the size of `old` and the
  // insertion has used `text`.
  step.matched = std::move(old);
  step.replacement = std::move(text);
  std::vector<ReplacementStep> steps;
  steps.push_back(std::move(step));
  undo.SetMessage({view.window, kUndoCommand, IDM_EDIT_REFORMAT, 0});
  undo.RecordReplaceAll(ed, false, std::move(steps));
  // The dot returns to its old line number, at column 1; the column is not kept because the layout
  // around it may have changed.
  ed.GoToLineColumn(std::max<std::uint32_t>(dotLine, 1), 1);
}

}  // namespace

FormatRequest InitialFormatRequest(const std::string& documentName, const FormatterDefaults& saved) {
  FormatRequest r;
  r.input = documentName;
  // A null pointer leaves the default that FormatRequest starts with.
  if (saved.options) r.options = static_cast<std::uint32_t>(*saved.options);
  if (saved.sizes) r.sizes = static_cast<std::uint32_t>(*saved.sizes);
  r.options = (r.options | format::kEditorOutput) & ~format::kRtfOutput;
  return r;
}

std::string CheckFormatOutput(const FormatRequest& request) {
  // An empty return means the request is accepted; either output bit without a name is refused.
  if ((request.options & (format::kRtfOutput | format::kFileOutput)) && request.output.empty())
    return kFormatNeedsOutputText;
  return {};
}

void RememberFormatOptions(const FormatRequest& request, const FormatterDefaults& saved) {
  // Both places must exist, so the options and the sizes are saved together or not at all.
  if (!(request.options & format::kSaveOptions) || !saved.options || !saved.sizes) return;
  *saved.options = static_cast<std::int32_t>(request.options);
  *saved.sizes = static_cast<std::int32_t>(request.sizes);
}

ReformatResult RunReformatRequest(Editor& editor, UndoLog& undo, FileSystem& files, const FormatRequest& request,
                                  bool crlf) {
  ReformatResult result;
  format::FormatSettings settings;
  settings.options = request.options;
  settings.sizes = request.sizes;
  settings.inputName = request.input;
  const bool toEditor = request.output.empty();
  // An empty output name decides the target whatever bits the request carries, so markup or RTF
  // never lands in the document.
  if (toEditor) settings.options = (settings.options | format::kEditorOutput) & ~(format::kRtfOutput | format::kMarkupOutput);

  Document& doc = editor.document();
  const bool inputIsDocument = SamePath(request.input, doc.name());
  std::string input;
  if (inputIsDocument) {
    input = DocumentText(doc);
  } else if (auto err = files.ReadFile(request.input, input)) {
    result.outcome = ReformatOutcome::Failed;
    result.message = "Cannot read " + request.input + ": " + err.message;
    return result;
  }
  // Text read from another file may not replace the current document, so that combination needs an
  // output name. The test follows the reading, so an unreadable input is reported first.
  if (toEditor && !inputIsDocument) {
    result.outcome = ReformatOutcome::Failed;
    result.message = kFormatNeedsOutputText;
    return result;
  }
  format::FormatResult formatted = format::FormatText(input, settings);
  if (!formatted.complete) {
    result.outcome = ReformatOutcome::Stopped;
    result.message = Stopped(formatted);
    return result;
  }
  if (toEditor) {
    std::string text = std::move(formatted.text);
    // One final line break is dropped to match DocumentText: `a\nb\n` becomes `a\nb`. Otherwise
    // the comparison below would see a difference in text that is already formatted, and the
    // document would gain an empty line.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Equal text returns here, so a run that changes nothing leaves no undo record and does not
    // move the dot.
    if (text == input) {
      result.outcome = ReformatOutcome::Nothing;
      result.message = kFormatDoneText;
      return result;
    }
    ReplaceDocumentText(editor, undo, std::move(input), std::move(text));
    result.outcome = ReformatOutcome::Replaced;
    result.message = kFormatDoneText;
    return result;
  }
  // Only file output gets CR LF; the editor path above works with bare line feeds.
  const std::string bytes = crlf ? format::WithCrLf(formatted.text) : formatted.text;
  // A continued or finishing run adds to what the output file already holds; any other run
  // replaces the file.
  const bool append = (settings.options & (format::kContinuation | format::kFinishOnly)) != 0;
  if (auto err = append ? files.AppendFile(request.output, bytes) : files.WriteFileAtomic(request.output, bytes)) {
    result.outcome = ReformatOutcome::Failed;
    result.message = "Cannot write " + request.output + ": " + err.message;
    return result;
  }
  result.outcome = ReformatOutcome::Written;
  result.message = kFormatDoneText;
  return result;
}

}  // namespace vexal::analysis
