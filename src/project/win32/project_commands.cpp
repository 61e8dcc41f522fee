// Create, open, close, erase, add/delete files, export, import, open all files and the
// makefile command.
#include "project/win32/project_commands.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "platform/environment.h"
#include "platform/prompt.h"
#include "platform/win32/registry_settings_store.h"
#include "project/exchange/project_file.h"
#include "project/model/open_project.h"
#include "project/makefile/source_names.h"
#include "project/win32/build_commands.h"
#include "project/win32/config_sheet.h"
#include "project/win32/project_build_context.h"
#include "project/win32/file_dialogs.h"
#include "project/win32/project_dialogs.h"
#include "project/win32/project_outline.h"
#include "project/win32/project_session.h"
#include "project/win32/wizard_handoff.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"
#include "shell/settings/project_settings.h"
#include "shell/win32/app_record.h"
#include "shell/win32/files_bar.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::project::win32 {
namespace {

// Carries out the project menu commands on the single open project record and on the list of
// project names in the settings. Commands that take a name look it up in that list, while those
// that edit files work on the record and then save it. Creating a project fills the record in
// place over several dialogs and empties it again if the user backs out. Most entries in the
// command table are wrapped so that they are refused while a build is running.
constexpr std::size_t kFilesBeforeAsking = 45;
constexpr std::intptr_t kFromContextMenu = -1;

Prompt& Ask() { return *App().prompt; }
bool Yes(const std::string& question) { return Ask().Ask(question, Buttons::YesNo) == Answer::Yes; }
std::vector<std::string>& Projects() { return Settings().projects; }

// The comparison is case-sensitive, so a name that differs in case is added as a second entry.
void AddToProjectList(const std::string& name) {
  auto& list = Projects();
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

ExchangeContext Exchange() {
  AppRecord& app = App();
  auto* registry = dynamic_cast<RegistrySettingsStore*>(app.settings.get());
  ExchangeContext c{*app.settings, RealFileSystem()};
  c.showError = [](const std::string& t) { Ask().ShowError(t); };
  c.showInformation = [](const std::string& t) { Ask().ShowInfo(t); };
  c.askYesNo = Yes;
  c.chooseDirectory = [](const std::string& title) { return ChooseFolder(App().frame, title); };
  // The lambda holds a plain pointer to the settings store, which must outlive the context. If the
  // store is not the registry one, the cast gives null and the code reported is 0.
  c.lastErrorCode = [registry] { return registry ? registry->LastError() : 0L; };
  return c;
}

// The file list with the library list: names holding ".LIB" go to the libraries.
bool EditFilesOf(ProjectRecord& p) {
  ProjectState& s = p.stored.state;
  std::string folder = s.sourcesDir.empty() ? CurrentDirectoryPath() : s.sourcesDir;
  std::string previous = CurrentDirectoryPath();
  // The process works from the sources folder while the dialog is open. The old directory is put
  // back before the answer is tested, so Cancel restores it too.
  ChangeDirectory(folder);
  std::vector<std::string> names;
  for (const auto& f : p.stored.data.files) names.push_back(f.name);
  // Libraries are stored as one string of names, so they are split to share the list with the
  // files and joined again below.
  for (const auto& lib : SplitArguments(s.libraries)) names.push_back(lib);
  auto chosen = EditProjectFiles(names, folder);
  ChangeDirectory(previous);
  if (!chosen) return false;
  std::vector<ProjectFile> files;
  std::string libraries;
  for (const auto& name : *chosen) {
    // USER32.LIB goes to the libraries and MAIN.C to the files. The text may stand anywhere in the
    // name, not just at its end.
    if (UpperAscii(name).find(".LIB") != std::string::npos) {
      libraries += (libraries.empty() ? "" : " ") + name;
    } else {
      files.push_back({UpperAscii(name), {}});
    }
  }
  p.stored.data.files = std::move(files);
  s.libraries = libraries;
  return true;
}

// Asks for everything it can before touching the open project, which is closed once the definition
// dialog is accepted. From then on the new project is built directly in the shared record, so each
// later refusal must reset that record before returning.
void CreateProject() {
  if (!QueryCloseAll()) return;
  std::string name;
  for (;;) {
    auto typed = AskText(App().frame, "Project name?", "Enter the new project name");
    if (!typed) return;
    name = *typed;
    if (std::find(Projects().begin(), Projects().end(), name) != Projects().end()) {
      Ask().ShowError("This name ('" + name + "') is already used as a project name");
      continue;
    }
    if (std::string problem = ProjectNameProblem(name); !problem.empty()) {
      Ask().ShowError(problem);
      continue;
    }
    break;
  }
  NewProjectChoice choice;
  choice.name = name;
  choice.workingDirectory = CurrentDirectoryPath();
  // The dialog can change the name again, so the code below uses choice.name and not the local
  // name.
  if (!DefineNewProject(choice, Projects())) return;
  // Closing can be refused in both branches, and then creation stops before the record is
  // overwritten.
  if (HaveProject()) {
    if (!CloseTheProject()) return;
  } else {
    SaveSettings();
    if (!CloseAllDocuments()) return;
  }
  ProjectRecord& p = TheProject();
  // Assigned in place, since p refers to the shared record; anything left from the previous
  // project is gone before the fields are set.
  p = ProjectRecord{};
  ProjectState& s = p.stored.state;
  s.name = choice.name;
  s.projectPath = choice.workingDirectory;
  s.sourcesDir = choice.workingDirectory;
  s.makeDir = choice.outputFolder;
  s.compilerFlags = choice.kind;
  if (choice.versioning) {
    s.projectFlags |= kProjectUsesVersioning;
    // This is the folder the definition dialog made sure of when versioning was ticked, so the two
    // spellings must stay the same.
    p.stored.data.cmsDirectory = choice.workingDirectory + "\\CMS";
  }
  p.stored.data.users = {UpperAscii(RealEnvironment().UserName())};
  bool wizard = false;
  if (p.kind() != TargetKind::StaticLibrary && Yes("Do you want to use the wizard to generate the application skeleton?")) {
    wizard = true;
    WizardFiles made = RunWizardForNewProject(s.name, s.projectPath, p.kind(), Projects());
    // The wizard may return another project name, and that one is listed and saved.
    s.name = made.projectName;
    for (const auto& f : made.files) p.stored.data.files.push_back({f, {}});
  }
  // After the wizard the file dialog is skipped by the short circuit. Cancelling the file dialog
  // does not end creation by itself: with no files in the record, the user is asked whether to go
  // on.
  if (wizard || !EditFilesOf(p) || p.stored.data.files.empty()) {
    if (p.stored.data.files.empty() && !Yes("No files selected\nContinue with empty project?")) {
      p = ProjectRecord{};
      return;
    }
  }
  BuildContext build;
  if (!ApplyMakeDefaults(p, build.context)) {
    p = ProjectRecord{};
    return;
  }
  // Set again after the defaults, so the flags end as the project kind plus debug information
  // whatever ApplyMakeDefaults left there.
  s.compilerFlags = choice.kind | kDebugInfo;
  if (!RunCompilerSystemWizard(App().frame, p)) {
    p = ProjectRecord{};
    return;
  }
  // The name enters the list after the last step that can be cancelled, so an abandoned project
  // leaves no entry.
  AddToProjectList(s.name);
  SaveProject();
  const auto& files = p.stored.data.files;
  // 45 files open without a question; 46 ask first.
  if (!files.empty() && (files.size() <= kFilesBeforeAsking || Yes("Open " + std::to_string(files.size()) + " files?"))) {
    for (const auto& f : files) {
      // Resource scripts such as APP.RC are left closed. Just the base name is searched, so a
      // folder with .RC in its name does not matter.
      if (BaseName(f.name).find(".RC") != std::string::npos) continue;
      OpenDocument("\"" + UpperAscii(ProjectFilePath(s.sourcesDir, f.name)) + "\"");
    }
  }
  if (GenerateProjectMakefile()) Ask().ShowInfo("Makefile generation successful");
  ProjectChanged();
}

void OpenChosenProject() {
  auto name = ChooseProject("Open", Projects(), App().projectName);
  if (name) (void)OpenProjectNamed(*name);
}

void CloseProject() {
  if (!RequireProject()) return;
  if (Yes("Close " + TheProject().name() + "?")) (void)CloseTheProject();
}

void EraseProject() {
  auto name = ChooseProject("Erase", Projects(), App().projectName);
  if (!name || !Yes("Erase " + *name)) return;
  // The open project has to be closed before its key is deleted, or a later save could write it
  // back. If closing is refused, nothing is erased.
  if (*name == App().projectName && !CloseTheProject()) return;
  SettingsContext context = CurrentSettingsContext();
  context.saveSettings = true;
  DeleteProjectKey(context, Projects(), *name);
  SaveSettings();
}

void AddDeleteFiles() {
  if (!RequireProject()) return;
  if (!EditFilesOf(TheProject())) return;
  // Saved before generating, so the new file list is kept even if the makefile fails; generation
  // saves again when it succeeds.
  SaveProject();
  GenerateProjectMakefile();
}

void ExportChosenProject() {
  auto name = ChooseProject("Export", Projects(), App().projectName);
  if (!name) return;
  // The export receives a name and the settings store, not the record, so changes to the open
  // project must reach the store first.
  if (*name == App().projectName) SaveProject();
  ExchangeContext c = Exchange();
  (void)ExportProject(c, *name, CurrentDirectoryPath());
}

void ImportProjectFile() {
  char file[MAX_PATH * 2] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = App().frame;
  // The filter is a list of zero-ended pairs closed by an empty string; the literal's own ending
  // zero supplies that last one.
  ofn.lpstrFilter = "Project files (*.prj)\0*.prj\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "Import a project file";
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameA(&ofn)) return;
  ExchangeContext c = Exchange();
  auto name = ImportProject(c, file);
  if (!name) return;
  // Listed before the question about open documents, so the imported project can be opened later
  // if the user refuses to close them.
  AddToProjectList(*name);
  if (!QueryCloseAll()) return;
  (void)OpenProjectNamed(*name);
}

}  // namespace

// Commands that change the project wait while a build works on it.
template <void (*Run)()>
void UnlessBuilding() {
  // The command is refused, not queued: the user has to choose it again after the build.
  if (BuildBusy()) {
    Ask().ShowError(GetMessageText(msg::kWaitForMake));
    return;
  }
  Run();
}

void AddProjectCommands(CommandTable& table) {
  auto add = [&table](int id, void (*run)()) { table.Add(id, CommandOwner::Project, DocumentNeed::None, run); };
  AddBuildCommands(table);
  add(IDM_PROJECT_CREATE, UnlessBuilding<CreateProject>);
  add(IDM_PROJECT_OPEN, UnlessBuilding<OpenChosenProject>);
  add(IDM_PROJECT_CLOSE, UnlessBuilding<CloseProject>);
  add(IDM_PROJECT_ERASE, UnlessBuilding<EraseProject>);
  add(IDM_PROJECT_FILES, UnlessBuilding<AddDeleteFiles>);
  add(IDM_PROJECT_EXPORT, ExportChosenProject);
  add(IDM_PROJECT_IMPORT, UnlessBuilding<ImportProjectFile>);
  add(IDM_PROJECT_OPEN_ALL, OpenAllProjectFiles);
  add(IDM_PROJECT_OUTLINE, ShowProjectOutline);
  // From a document's context menu (lParam -1) the file's properties, else the open-files bar.
  table.Add(kCmdShowFilesBar, CommandOwner::Project, DocumentNeed::None, [](const CommandCall& call) {
    // The empty path makes the properties dialog take the active document.
    if (call.parameter == kFromContextMenu) ShowFileProperties({});
    else ShowFilesBar();
  });
  // Checks the build itself instead of using the wrapper, because it also has to do nothing while
  // the debugger is active.
  table.Add(IDM_GENERATE_MAKEFILE, CommandOwner::Build, DocumentNeed::None, [] {
    if (BuildBusy()) Ask().ShowError(GetMessageText(msg::kWaitForMake));
    else if (!App().debugging) GenerateProjectMakefile();
  });
}

void AdoptProjectAtStartUp() { AdoptStartUpProject(); }

}  // namespace vexal::project::win32
