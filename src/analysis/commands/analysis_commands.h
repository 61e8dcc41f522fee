// The analysis commands behind the menu: each takes the current document, asks the scanner for
// its functions and measures or builds what the command shows, then hands it to the windows
// through AnalysisWindows. The windows only draw; the decisions are made here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/calltree/function_tree.h"
#include "analysis/declarations/declarations.h"
#include "analysis/metrics/function_metrics.h"
#include "analysis/metrics/functions_report.h"

namespace vexal {
class Editor;
class FileSystem;
class Prompt;
class Document;
namespace analysis {
class DocumentScanner;
}
}  // namespace vexal

namespace vexal::analysis {

// The functions of one document and their measures, for the analysis dialog and its "Next
// function" (an empty measure is an empty function).
struct MetricsDialogModel {
  std::vector<std::string> names;
  std::vector<std::optional<FunctionMetrics>> metrics;
  int current = 0;
  [[nodiscard]] int Next() const { return names.empty() ? 0 : (current + 1) % static_cast<int>(names.size()); }
};

struct ChartModel {
  std::string title;  // "Analysis of %s"
  std::vector<ChartPoint> points;
  MetricsDialogModel functions;  // for the analysis dialog of a function chosen in the chart
};

struct TreeModel {
  std::string rootName;
  FunctionTree tree;
};

// The "Write prototypes" dialog's fields, kept for the rest of the run.
struct PrototypeRequest {
  std::string module;      // the document's path, shown
  std::string outputName;  // as typed; made full before writing
  PrototypeOptions options;
  bool loadIntoEditor = false;
};

struct AuditRequest {
  std::uint32_t options = kReportDefaultOptions;
  std::string file = std::string(kReportDefaultFile);
};

class AnalysisWindows {
 public:
  virtual ~AnalysisWindows() = default;
  virtual void ShowStatus(std::string_view text) = 0;
  virtual void ShowMetricsDialog(const MetricsDialogModel& model) = 0;
  virtual void ShowChart(ChartModel model) = 0;
  virtual void ShowTree(TreeModel model) = 0;
  // The report's options dialog: false when cancelled.
  virtual bool AskAuditOptions(AuditRequest& request) = 0;
  // Today's date and time for the report's header.
  virtual std::string Now() = 0;
  // The same as "%d.%d.%d.%d.%d.%d": year, month, day, hour, minute, second.
  virtual std::string NowAsFields() = 0;
  // A report path as the user typed it, made full.
  virtual std::string FullPath(const std::string& path) = 0;
  // The "Write prototypes" dialog: false when cancelled.
  virtual bool AskPrototypeOptions(PrototypeRequest& request) = 0;
  // Opens a file in an editor window, the dot on a 1-based line (0: where it is).
  virtual void OpenInEditor(const std::string& path, std::int32_t line) = 0;
  // The "Global variables" dialog.
  virtual void ShowGlobals(const std::vector<GlobalVariable>& globals) = 0;
};

// What the commands keep between two runs of the program's session.
struct AnalysisSession {
  std::optional<PrototypeRequest> lastPrototypes;
};

struct AnalysisContext {
  Editor& editor;
  DocumentScanner& scanner;
  Prompt& prompt;
  FileSystem& files;
  AnalysisWindows& windows;
  AnalysisSession* session = nullptr;
  IncludeReader includes;  // how the current document's #include lines are followed
};

// "Function metrics": the dialog for the function at the dot.
void RunFunctionMetrics(const AnalysisContext& c);
// "File metrics": the chart of the current document.
void RunFileMetrics(const AnalysisContext& c);
// "Audit": the options, then the functions report of every open document.
void RunAudit(const AnalysisContext& c);
// "Function Tree": the call tree of the function at the dot over the open documents.
void RunFunctionTree(const AnalysisContext& c);
// "Write prototypes": the prototype header of the current document.
void RunWritePrototypes(const AnalysisContext& c);
// "Show globals": the global variables of the current document and the files it includes.
void RunShowGlobals(const AnalysisContext& c);
// Whether a name can be a file name ("[%s]: incorrect file name" otherwise).
[[nodiscard]] bool IsAcceptableFileName(std::string_view name);

}  // namespace vexal::analysis
