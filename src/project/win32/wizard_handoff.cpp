// Starting the application wizard from the Create command.
#include "project/win32/wizard_handoff.h"

#include <windows.h>

#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "project/model/application_wizard.h"
#include "shell/settings/settings_session.h"
#include "shell/win32/app_record.h"

namespace vexal::project::win32 {
namespace {

// Runs the application wizard for a new project and hands back the project name and files it
// reports. The wizard program comes from the settings or else from the folder of the running
// program. RunWizardForNewProject makes an output file in the working directory, minimises the
// frame during the run and shows the reported problems afterwards.
constexpr const char* kWizardSetting = "AppWizard";

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path, n);
  auto slash = full.find_last_of('\\');
  // Cuts at the last backslash: C:\BIN\TOOL.EXE gives C:\BIN. Without a backslash the current
  // directory is used.
  return slash == std::string::npos ? std::string(".") : full.substr(0, slash);
}

std::string WizardProgram() {
  // A missing settings store, a missing entry and an empty entry all lead to the default program.
  if (App().settings)
    if (auto named = App().settings->Get(kRootKey, kWizardSetting); named && !named->empty()) return *named;
  return ProgramFolder() + "\\" + kDefaultWizardProgram;
}

// A new empty file in the folder for the wizard's output; empty when none can be made.
std::string NewOutputFile(const std::string& folder) {
  // With 0 as its number, GetTempFileNameA picks an unused name and also creates the file, so the
  // name is taken at once.
  char path[MAX_PATH + 1] = {0};
  if (!GetTempFileNameA(folder.c_str(), "wiz", 0, path)) return {};
  return path;
}

}  // namespace

WizardFiles RunWizardForNewProject(const std::string& name, const std::string& workingDirectory, TargetKind kind,
                                   const std::vector<std::string>& knownProjects) {
  AppRecord& app = App();
  // This is the answer if no output file can be made: the requested name and no files.
  WizardFiles chosen{name, {}};
  WizardRequest request;
  request.program = WizardProgram();
  // Window handles have only 32 significant bits, even in a 64-bit process, so the narrowing loses
  // nothing.
  request.frame = static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(app.frame));
  request.name = name;
  request.workingDirectory = workingDirectory;
  request.outputFile = NewOutputFile(workingDirectory);
  request.kind = kind;
  request.knownProjects = knownProjects;
  if (request.outputFile.empty()) {
    app.prompt->ShowError("Impossible to create a temporary file in\n" + workingDirectory);
    return chosen;
  }
  ShowWindow(app.frame, SW_MINIMIZE);
  WizardStep step = RunApplicationWizard(RealProcessRunner(), RealFileSystem(), request);
  // The frame is back in front before the problems are shown.
  ShowWindow(app.frame, SW_RESTORE);
  SetForegroundWindow(app.frame);
  for (const auto& problem : step.problems) app.prompt->ShowError(problem);
  // The name is taken from the wizard's result, even if problems were reported, and replaces the
  // requested one.
  chosen.projectName = step.projectName;
  chosen.files = std::move(step.files);
  return chosen;
}

}  // namespace vexal::project::win32
