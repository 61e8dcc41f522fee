// The analysis commands' rows and the windows they show.
#include <cctype>
#include <cstdio>
#include <memory>

#include "analysis/commands/analysis_commands.h"
#include "analysis/commands/slice_command.h"
#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/document_scanner.h"
#include "analysis/scanner/function_list.h"
#include "analysis/win32/analysis_shell.h"
#include "analysis/win32/declarations_dialogs.h"
#include "analysis/win32/format_dialog.h"
#include "analysis/win32/metrics_chart.h"
#include "analysis/win32/metrics_dialog.h"
#include "analysis/win32/report_dialog.h"
#include "analysis/win32/tree_window.h"
#include "base/error_box.h"
#include "base/resource_ids.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "shell/commands/command_table.h"
#include "shell/output/output_messages.h"
#include "shell/output/win32/output_client.h"

namespace vexal::win32 {
namespace {

// Hands the requests of the analysis commands on to the real dialogs and windows, adding the
// instance and the frame from the shell. Run makes one for each command, so it holds nothing but a
// reference to the shell.
class Win32AnalysisWindows : public analysis::AnalysisWindows {
 public:
  explicit Win32AnalysisWindows(const AnalysisShell& shell) : shell_(shell) {}

  void ShowStatus(std::string_view text) override { shell_.status(std::string(text)); }
  void ShowMetricsDialog(const analysis::MetricsDialogModel& model) override {
    // The qualifier is needed because the member of the same name hides the namespace function;
    // AskPrototypeOptions below has it for the same reason.
    win32::ShowMetricsDialog(shell_.frame(), model, shell_);
  }
  void ShowChart(analysis::ChartModel model) override { ShowMetricsChart(shell_, std::move(model)); }
  void ShowTree(analysis::TreeModel model) override { ShowTreeWindow(shell_, std::move(model)); }
  bool AskAuditOptions(analysis::AuditRequest& request) override {
    return AskReportOptions(shell_.instance, shell_.frame(), request);
  }
  // Local time as day/month/year with zero padding: 5 March 2024 at 9:07 gives "05/03/2024 09:07".
  std::string Now() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute);
    return text;
  }
  // Local time from year down to second without padding: the same moment, at 0 seconds, gives
  // "2024.3.5.9.7.0".
  std::string NowAsFields() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d.%d.%d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return text;
  }
  bool AskPrototypeOptions(analysis::PrototypeRequest& request) override {
    return win32::AskPrototypeOptions(shell_.instance, shell_.frame(), request);
  }
  void OpenInEditor(const std::string& path, std::int32_t line) override {
    // The callback is optional, and calling an empty std::function throws.
    if (shell_.openAt) shell_.openAt(path, line);
  }
  void ShowGlobals(const std::vector<analysis::GlobalVariable>& globals) override {
    ShowGlobalsDialog(shell_.frame(), globals, shell_);
  }
  std::string FullPath(const std::string& path) override {
    char full[MAX_PATH];
    // On success the result is the length without the terminator; when the buffer is too small it
    // is the size needed, and on failure 0. Only a value from 1 to below the buffer size means
    // that full holds the path, and otherwise the path is returned as it came.
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full, n) : path;
  }

 private:
  const AnalysisShell& shell_;
};

// The windows keep the shell's address, so it lives as long as the program; so does what the
// commands remember between two runs.
AnalysisShell& KeptShell() {
  static AnalysisShell shell;
  return shell;
}
analysis::AnalysisSession& Session() {
  static analysis::AnalysisSession session;
  return session;
}

// The getters are called at every run, so a command works on whatever editor is current then. The
// windows object lives only for this call and must not be kept by a command; the session is passed
// by address and lasts from one run to the next. editor, scanner, prompt and files must be set in
// the shell, while a missing includes gives an empty reader.
void Run(void (*command)(const analysis::AnalysisContext&)) {
  const AnalysisShell& shell = KeptShell();
  Win32AnalysisWindows windows(shell);
  command({shell.editor(), shell.scanner(), shell.prompt(), shell.files(), windows, &Session(),
           shell.includes ? shell.includes() : analysis::IncludeReader{}});
}

// "Reformat...": the dialog, then the engine; the view is redrawn after a replacement.
void RunReformat() {
  const AnalysisShell& shell = KeptShell();
  Editor& editor = shell.editor();
  const analysis::FormatterDefaults saved = shell.formatterDefaults ? shell.formatterDefaults() : analysis::FormatterDefaults{};
  analysis::FormatRequest request = analysis::InitialFormatRequest(editor.document().name(), saved);
  // Cancel ends here, before anything is remembered or changed.
  if (!AskFormatOptions(shell.instance, shell.frame(), request)) return;
  // The options are remembered before the run, so they are handed over even when the run then
  // stops or fails.
  analysis::RememberFormatOptions(request, saved);
  const analysis::ReformatResult result =
      analysis::RunReformatRequest(editor, TheUndoLog(), shell.files(), request, true);
  switch (result.outcome) {
    case analysis::ReformatOutcome::Stopped:
    case analysis::ReformatOutcome::Failed: ShowError(result.message); break;
    case analysis::ReformatOutcome::Replaced:
      // Only a replacement changes the text on screen, so only this outcome asks for a redraw. It
      // then falls through to show its message in the status like the remaining outcomes, whereas
      // a stopped or failed run gets an error box instead.
      if (shell.documentChanged) shell.documentChanged();
      [[fallthrough]];
    default: shell.status(result.message); break;
  }
}

// The slice shown in the output window, kept so a double click finds the line its entry names.
struct ShownSlice {
  std::string path;
  std::vector<analysis::ListedLine> lines;
};
// There is one slice at a time: each run of RunSliceByLocal overwrites it, and OnSliceDoubleClick
// reads it later, long after that run has returned.
ShownSlice& Shown() {
  static ShownSlice slice;
  return slice;
}

void OnSliceDoubleClick(HWND listHolder) {
  const auto line = output::SelectedLine(listHolder);
  const ShownSlice& s = Shown();
  // Nothing selected, or an index outside the kept lines, leaves the editor where it is.
  if (!line || line->index < 0 || static_cast<std::size_t>(line->index) >= s.lines.size()) return;
  const std::int32_t target = s.lines[static_cast<std::size_t>(line->index)].line;
  // Line numbers are 1-based here, so an entry with 0 or less has no place to open.
  if (target > 0 && KeptShell().openAt) KeptShell().openAt(s.path, target);
}

// "Slice by local": the lines naming the local at the dot; from the editor's menu (-1), or
// when the dot is on no local, the function's locals and parameters.
void RunSliceByLocal(std::intptr_t parameter) {
  const AnalysisShell& shell = KeptShell();
  Editor& editor = shell.editor();
  Document& doc = editor.document();
  analysis::DocumentScanner& scanner = shell.scanner();
  // The scan has to succeed before the function at the dot is looked up. A failed scan and a dot
  // outside every function both leave f null and share one message.
  const analysis::FunctionEntry* f = scanner.Scan(doc) ? scanner.FunctionAtLine(doc, editor.DotLineNumber()) : nullptr;
  if (!f) {
    shell.status(analysis::kNoFunctionsText);
    return;
  }
  analysis::DocumentLines lines(doc);
  const TextLine* dot = editor.view().dot.line();
  // The word stays empty when the dot has no line or stands on the document's header.
  const std::string word =
      dot && !doc.IsHeader(dot) ? analysis::IdentifierAt(dot->View(), editor.view().dot.offset()) : std::string();
  std::string shownName = doc.name();
  // Only the name handed to SliceByLocal is lowered; s.path keeps the document's own spelling for
  // opening it. The cast is needed because tolower is undefined for negative char values.
  for (char& ch : shownName) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  ShownSlice& s = Shown();
  s.path = doc.name();
  s.lines = parameter != -1 && analysis::IsLocalOf(lines, *f, word) ? analysis::SliceByLocal(lines, *f, word, shownName)
                                                                  : analysis::LocalsOfFunction(lines, *f);
  std::vector<std::string> texts;
  // One row per kept line, in the same order: OnSliceDoubleClick uses the row's index directly, so
  // row 2 opens s.lines[2]. Leaving out or sorting rows here would send clicks to the wrong line.
  for (const auto& l : s.lines) texts.push_back(l.text);
  output::BeginResultList(output::kTabSearch, OnSliceDoubleClick);
  output::AppendLines(texts);
}

}  // namespace

void AddAnalysisCommands(CommandTable& table, const AnalysisShell& shell) {
  // The shell is copied before any row is added, because the handlers capture nothing and read
  // KeptShell() when they run. The caller's own object need not outlive this call.
  KeptShell() = shell;
  table.Add(IDM_FUNCTION_METRICS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFunctionMetrics); });
  table.Add(IDM_FILE_METRICS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFileMetrics); });
  // The audit is the only row here that can run without an open document.
  table.Add(IDM_AUDIT, CommandOwner::Analysis, DocumentNeed::None, [] { Run(analysis::RunAudit); });
  table.Add(IDM_FUNCTION_TREE, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFunctionTree); });
  table.Add(IDM_WRITE_PROTOTYPES, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunWritePrototypes); });
  table.Add(IDM_SHOW_GLOBALS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunShowGlobals); });
  table.Add(IDM_EDIT_REFORMAT, CommandOwner::Analysis, DocumentNeed::Document, [] { RunReformat(); });
  // The only handler here that reads the call's parameter, which tells the editor's menu (-1) from
  // other callers.
  table.Add(IDM_SLICE_BY_LOCAL, CommandOwner::Analysis, DocumentNeed::Document,
            [](const CommandCall& call) { RunSliceByLocal(call.parameter); });
}

}  // namespace vexal::win32
