// Opening, closing and saving the open project.
#include "project/win32/project_session.h"
#include "base/message_numbers.h"

#include <windows.h>

#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "project/makefile/source_names.h"
#include "project/model/open_project.h"
#include "project/win32/build_commands.h"
#include "project/win32/project_build_context.h"
#include "base/message_table.h"
#include "shell/settings/project_settings.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/project_breakpoints.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"
#include "platform/prompt.h"

namespace vexal::project::win32 {
namespace {

// Keeps the one open project record and takes it through opening, saving and closing.
// OpenProjectNamed closes the current project, loads the next into a local record and installs it
// only if loading succeeds, then brings back directory, breakpoints and windows.
// AdoptStartUpProject takes a shorter path for a project whose state is already in the settings.
// ProjectChanged copies the record into the settings and refreshes the published project and the
// frame title, so it has to follow changes to the record that those should see.
constexpr std::size_t kFilesBeforeHidingTheFrame = 4;

void ShowStatus(const std::string& text) { output::ShowStatus(text); }

bool SameFolder(const std::string& a, const std::string& b) { return EqualNoCase(a, b); }

HWND WindowOfFile(const std::string& path) {
  // Walks the MDI client's children in window order; children without an edit view are passed
  // over.
  for (HWND child = GetWindow(App().mdiClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    EditView* view = ViewOfWindow(child);
    if (view && EqualNoCase(view->document().name(), path)) return child;
  }
  return nullptr;
}

}  // namespace

ProjectRecord& TheProject() {
  // Opening and closing assign to this object instead of replacing it, so references to the record
  // stay valid but then show another project.
  static ProjectRecord record;
  return record;
}

bool HaveProject() { return TheProject().IsOpen(); }

bool RequireProject() {
  if (HaveProject()) return true;
  App().prompt->ShowInfo(GetMessageText(msg::kNoProject));
  return false;
}

std::string CurrentDirectoryPath() {
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

bool ChangeDirectory(const std::string& path) { return !path.empty() && SetCurrentDirectoryA(path.c_str()) != FALSE; }

void ProjectChanged() {
  ProjectRecord& p = TheProject();
  AppRecord& app = App();
  // The settings hold a copy, so later edits of the record do not reach them until the next call.
  if (p.IsOpen()) Settings().project = p.stored;
  else Settings().project.reset();
  app.projectName = p.name();
  PublishOpenProject(p);
  UpdateFrameTitle();
  if (app.frame) RebuildExecuteEntry();
}

bool SaveProject() {
  ProjectRecord& p = TheProject();
  if (!p.IsOpen()) return false;
  SettingsContext context = CurrentSettingsContext();
  context.saveSettings = true;
  // Has to come before ProjectChanged, which would otherwise copy the old breakpoints into the
  // settings.
  p.stored.state.breakpoints = ProjectBreakpointsNow();
  ProjectChanged();
  // The result is kept rather than returned at once, so the files part is written even if the
  // state fails; success needs both.
  bool state = SaveProjectState(context, p.stored.state);
  return SaveProjectData(context, p.stored, kProjectFilesAndUsers) > 0 && state;
}

bool CloseAllDocuments(bool ask) {
  if (ask && !QueryCloseAll()) return false;
  AppRecord& app = App();
  for (HWND child = GetWindow(app.mdiClient, GW_CHILD); child;) {
    // Fetched before WM_CLOSE, because a destroyed child can no longer lead to its neighbour.
    HWND next = GetWindow(child, GW_HWNDNEXT);
    if (EditView* view = ViewOfWindow(child)) view->document().flags &= ~kDocModified;  // saved or given up above
    SendMessageA(child, WM_CLOSE, 0, 0);
    child = next;
  }
  return true;
}

bool CloseTheProject() {
  if (!HaveProject()) return true;
  // Asking comes first, so a cancel leaves the project as it was. The settings are saved while the
  // windows still exist, and only then are the documents closed, without asking again.
  if (!QueryCloseAll()) return false;
  SaveSettings();  // records the project's windows and state
  if (!CloseAllDocuments(false)) return false;
  DropProjectBreakpoints();
  ProjectRecord& p = TheProject();
  p = ProjectRecord{};
  App().debuggeeArguments.clear();
  ProjectChanged();
  ShowStatus("");
  return true;
}

bool OpenProjectNamed(const std::string& name) {
  AppRecord& app = App();
  if (app.frame && IsZoomed(app.frame)) ShowWindow(app.frame, SW_RESTORE);
  if (!CloseTheProject()) return false;
  SettingsContext context = CurrentSettingsContext();
  ProjectRecord record;
  // The previous project is already closed here, so a failed load leaves none open.
  if (!LoadProjectRecord(context, name, record)) {
    app.prompt->ShowError("Impossible to open project " + name);
    return false;
  }
  ProjectState& s = record.stored.state;
  {
      std::string current = CurrentDirectoryPath();
    if (s.projectPath.empty()) s.projectPath = current;
    else if (!SameFolder(s.projectPath, current)) ChangeDirectory(s.projectPath);
    // The local record is moved from here, and s refers into it, so the code below reads through
    // p.
    TheProject() = std::move(record);
    ProjectRecord& p = TheProject();
    Settings().openFileLines = p.stored.state.openFileLines;
    TakeProjectBreakpoints(p.stored.state.breakpoints);
    ReopenWindows();
    // Needs the project's directory to be current, so it stands before the change to sourcesDir.
    // In C:\APP the default becomes C:\APP\CMS.
    if (p.stored.data.cmsDirectory.empty()) p.stored.data.cmsDirectory = CurrentDirectoryPath() + "\\CMS";
    if (!p.stored.state.hasMakeSettings) {
      BuildContext build;
      if (ApplyMakeDefaults(p, build.context)) SaveProject();
    }
    // Works only after ReopenWindows, since the file must have a window to be activated.
    if (!p.stored.state.currentFile.empty())
      if (HWND w = WindowOfFile(p.stored.state.currentFile))
        SendMessageA(app.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    if (!p.stored.state.sourcesDir.empty()) {
      p.stored.state.sourcesDir = UpperAscii(p.stored.state.sourcesDir);
      ChangeDirectory(p.stored.state.sourcesDir);
    }
  }
  ProjectChanged();
  app.runtimeSave = !app.options.secondary;
  return true;
}

void OpenAllProjectFiles() {
  if (!RequireProject()) return;
  ProjectRecord& p = TheProject();
  std::string folder = p.stored.state.sourcesDir.empty() ? CurrentDirectoryPath() : p.stored.state.sourcesDir;
  // The files are collected before the first one is opened, because their number decides whether
  // the frame is hidden.
  std::vector<std::string> missing;
  for (const auto& f : p.stored.data.files) {
    std::string path = UpperAscii(ProjectFilePath(folder, f.name));
    if (!WindowOfFile(path)) missing.push_back(path);
  }
  AppRecord& app = App();
  // Four missing files load with the frame visible; a fifth hides it until all have been handled.
  bool hide = missing.size() > kFilesBeforeHidingTheFrame;
  if (hide) {
    ShowStatus("Loading");
    ShowWindow(app.frame, SW_HIDE);
  }
  for (const auto& path : missing) OpenDocument("\"" + path + "\"");
  if (hide) {
    ShowWindow(app.frame, SW_SHOW);
    ShowStatus("");
  }
}

void AdoptStartUpProject() {
  auto& loaded = Settings().project;
  if (!loaded || loaded->state.name.empty()) return;
  SettingsContext context = CurrentSettingsContext();
  ProjectRecord record;
  record.stored.state = loaded->state;
  // Loading goes into a local record, so a failure leaves the open project untouched.
  if (!LoadProjectData(context, record.stored)) return;
  // The name is set again from the start-up state after the load. loaded refers to the settings'
  // own copy, which stays unchanged until ProjectChanged overwrites it.
  record.stored.state.name = loaded->state.name;
  if (record.kind() == TargetKind::Dll) record.entryName = "LibMain";
  TheProject() = std::move(record);
  TakeProjectBreakpoints(TheProject().stored.state.breakpoints);
  ProjectChanged();
}

}  // namespace vexal::project::win32
