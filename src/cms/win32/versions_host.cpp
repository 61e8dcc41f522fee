// The program side of the Versions menu; see versions_host.h.
#include "cms/win32/versions_host.h"

#include <lmcons.h>

#include "cms/ops/cms_names.h"
#include "editor/text/editor.h"
#include "platform/file_system.h"
#include "project/win32/project_session.h"
#include "shell/core/window_titles.h"
#include "shell/settings/project_settings.h"
#include "shell/settings/settings_session.h"
#include "shell/win32/app_record.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/message_box_prompt.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::cms::win32 {

namespace {

// The output window's private messages: a line appended to its list, the status slot.
constexpr UINT kOutputClearAndShow = 8025;
constexpr UINT kOutputStatus = 8028;
constexpr UINT kOutputAppendLine = 8043;
constexpr WPARAM kAppendAndShowEnd = 0;

// Empty means that no login is known yet, so FetchLogin looks for one again at its next call.
std::string SessionLogin;  // fetched again with command 1233

// Changes ASCII letters only: 'a' (97) becomes 'A' (65), and other bytes stay as they are.
std::string UpperCase(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

}  // namespace

HWND Frame() { return App().frame; }

// The result is a copy, so changing it does not alter the stored project; ChangeProjectData is the
// way to do that.
std::optional<VersionsProject> OpenProject() {
  auto& stored = Settings().project;
  if (!stored) return std::nullopt;
  // The project's files, users and CMS options are read from its key the first time.
  static std::string loaded;
  // Just the last name loaded is remembered. If commands run in project A, then B, then A again,
  // A's data is read a second time.
  if (loaded != stored->state.name) {
    SettingsContext context{*App().settings, RealFileSystem()};
    LoadProjectData(context, *stored);
    loaded = stored->state.name;
  }
  VersionsProject p;
  p.name = stored->state.name;
  p.directory = stored->state.projectPath;
  p.cmsDirectory = stored->data.cmsDirectory;
  // Bit 0 alone decides: flags of 5 turn versioning on, flags of 4 do not.
  p.usesVersioning = (stored->state.projectFlags & 1) != 0;
  for (const auto& f : stored->data.files) p.files.push_back(f.name);
  p.users = stored->data.users;
  p.putOptions = stored->data.putOptions;
  p.getOptions = stored->data.getOptions;
  p.fileOptions = stored->data.fileOptions;
  p.lockOptions = stored->data.lockOptions;
  return p;
}

std::optional<VersionsProject> ProjectForVersions() {
  std::optional<VersionsProject> p = OpenProject();
  // The optional itself is passed, so having no project is judged here too. An empty refusal means
  // that the command may go on.
  if (std::string refusal = VersioningRefusal(p); !refusal.empty()) {
    App().prompt->ShowInfo(refusal);
    return std::nullopt;
  }
  return p;
}

void OutputWindowLines::Line(std::string_view text) {
  HWND out = App().outputWindow;
  if (!out) return;
  // A string_view need not end in a null character, which the window messages require, so the text
  // is copied. SendMessageA returns only after the message is handled, so the local copy lives
  // long enough.
  const std::string line(text);
  SendMessageA(out, kOutputAppendLine, kAppendAndShowEnd, reinterpret_cast<LPARAM>(line.c_str()));
  SendMessageA(out, kOutputStatus, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void ClearOutput() {
  if (HWND out = App().outputWindow) SendMessageA(out, kOutputClearAndShow, 0, 0);
}

std::string FetchLogin(const VersionsProject& project, bool askAgain) {
  // An earlier answer is reused unless asked otherwise, so the user is questioned at most once per
  // login.
  if (!askAgain && !SessionLogin.empty()) return SessionLogin;
  std::string login;
  if (Settings().project && !Settings().project->data.userName.empty()) login = Settings().project->data.userName;
  if (login.empty()) {
    // UNLEN does not count the terminating null, hence the extra byte.
    char name[UNLEN + 1] = {0};
    DWORD size = sizeof name;
    // At most 48 characters are kept.
    if (GetUserNameA(name, &size)) login = std::string(name).substr(0, 48);
  }
  // Without this option bit the login stays empty, and StartSession then gives no session.
  if (login.empty() && (project.lockOptions & kLockOptionUse)) {
    std::optional<std::string> answer = AskText(Frame(), "CMS login", "Your name?");
    if (!answer) return {};
    if (answer->empty()) {
      App().prompt->ShowError("User name empty?");
      return {};
    }
    login = *answer;
  }
  // The returns above skip this line, so cancelling a renewed login keeps the one remembered
  // before.
  SessionLogin = login;
  return login;
}

std::unique_ptr<VersionsSession> StartSession(const VersionsProject& project) {
  auto v = std::make_unique<VersionsSession>();
  v->project = project;
  // The prompt must exist before the session, which is built from it and from `output`. Both live
  // in the heap object, so their addresses hold when the pointer is handed on. `session` is the
  // last member and is therefore destroyed first.
  v->prompt = std::make_unique<MessageBoxPrompt>();
  const std::string login = FetchLogin(project);
  if (login.empty()) return nullptr;
  v->session = std::make_unique<CmsSession>(CmsSession{RealFileSystem(), RealClock(), *v->prompt, v->output, login,
                                                       CmsDirectoryOf(project), SessionOptions(project)});
  return v;
}

bool ChangeProjectData(const std::function<void(ProjectData&)>& change, int parts) {
  auto& copy = Settings().project;
  if (!copy) return false;
  change(copy->data);
  vexal::project::ProjectRecord& record = vexal::project::win32::TheProject();
  // The open record is changed only if it is the same project. `change` can thus run twice, on two
  // separate copies, and must do the same each time.
  if (record.IsOpen() && record.name() == copy->state.name) change(record.stored.data);
  // The user asked for this change to be kept: it is written even in a run that does not save
  // its settings at the end (files named on the command line), as the project commands do.
  SettingsContext context = CurrentSettingsContext();
  // The flag is set on a local context, so it holds for this write alone.
  context.saveSettings = true;
  return SaveProjectData(context, *copy, parts) > 0;
}

std::string CurrentFile(bool saveFirst) {
  Editor& ed = TheEditor();
  if (!ed.view().window) return {};
  Document& doc = ed.document();
  if (saveFirst && (doc.flags & kDocModified)) {
    const std::string question = LowerCase(doc.name()) + " is modified. Save it first?";
    // Answering No does not stop the command: the name is still returned, and the file on disk
    // then lacks the latest edits.
    if (App().prompt->Ask(question, Buttons::YesNo) == Answer::Yes) ed.SaveDocument(doc);
  }
  return doc.name();
}

void ReloadOpenFile(const std::string& path) {
  Editor& ed = TheEditor();
  // Paths are compared without regard to ASCII case, and each matching document is reloaded, apart
  // from those marked internal.
  for (const auto& doc : ed.documents())
    if (doc && !(doc->flags & kDocInternal) && UpperCase(doc->name()) == UpperCase(path)) ed.Reload(*doc);
  InvalidateCurrentView();
}

}  // namespace vexal::cms::win32
