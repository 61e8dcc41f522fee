// The analysis commands' rows and the windows they show.
#include <cstdio>
#include <memory>

#include "analysis/commands/analysis_commands.h"
#include "analysis/win32/analysis_shell.h"
#include "analysis/win32/declarations_dialogs.h"
#include "analysis/win32/metrics_chart.h"
#include "analysis/win32/metrics_dialog.h"
#include "analysis/win32/report_dialog.h"
#include "analysis/win32/tree_window.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"

namespace vexal::win32 {
namespace {

class Win32AnalysisWindows : public analysis::AnalysisWindows {
 public:
  explicit Win32AnalysisWindows(const AnalysisShell& shell) : shell_(shell) {}

  void ShowStatus(std::string_view text) override { shell_.status(std::string(text)); }
  void ShowMetricsDialog(const analysis::MetricsDialogModel& model) override {
    win32::ShowMetricsDialog(shell_.frame(), model, shell_);
  }
  void ShowChart(analysis::ChartModel model) override { ShowMetricsChart(shell_, std::move(model)); }
  void ShowTree(analysis::TreeModel model) override { ShowTreeWindow(shell_, std::move(model)); }
  bool AskAuditOptions(analysis::AuditRequest& request) override {
    return AskReportOptions(shell_.instance, shell_.frame(), request);
  }
  std::string Now() override {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute);
    return text;
  }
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
    if (shell_.openAt) shell_.openAt(path, line);
  }
  void ShowGlobals(const std::vector<analysis::GlobalVariable>& globals) override {
    ShowGlobalsDialog(shell_.frame(), globals, shell_);
  }
  std::string FullPath(const std::string& path) override {
    char full[MAX_PATH];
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

void Run(void (*command)(const analysis::AnalysisContext&)) {
  const AnalysisShell& shell = KeptShell();
  Win32AnalysisWindows windows(shell);
  command({shell.editor(), shell.scanner(), shell.prompt(), shell.files(), windows, &Session(),
           shell.includes ? shell.includes() : analysis::IncludeReader{}});
}

}  // namespace

void AddAnalysisCommands(CommandTable& table, const AnalysisShell& shell) {
  KeptShell() = shell;
  table.Add(IDM_FUNCTION_METRICS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFunctionMetrics); });
  table.Add(IDM_FILE_METRICS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFileMetrics); });
  table.Add(IDM_AUDIT, CommandOwner::Analysis, DocumentNeed::None, [] { Run(analysis::RunAudit); });
  table.Add(IDM_FUNCTION_TREE, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunFunctionTree); });
  table.Add(IDM_WRITE_PROTOTYPES, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunWritePrototypes); });
  table.Add(IDM_SHOW_GLOBALS, CommandOwner::Analysis, DocumentNeed::Document, [] { Run(analysis::RunShowGlobals); });
}

}  // namespace vexal::win32
