// Building the two property sheets from the page list and running what follows the sheet.
#include "project/win32/config_sheet.h"

#include <commctrl.h>

#include <vector>

#include "base/resource_ids.h"
#include "platform/prompt.h"
#include "project/config/sheet_pages.h"
#include "project/win32/build_commands.h"
#include "project/win32/config_page_support.h"
#include "project/win32/project_build_context.h"
#include "project/win32/project_session.h"
#include "shell/commands/command_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::project::win32 {

namespace {

using config::PageId;

// Turns a list of page descriptions into a modal property sheet or wizard, runs it on a
// ConfigSession, and acts on what the pages left in that session. HandlersFor links a page id to
// its handlers, and RunSheet skips ids that have none. The session and the page contexts live on
// the stack, which works because PropertySheetA returns only after the sheet has closed. The
// configuration command then restores colours, updates the project and settles the makefile, while
// the wizard leaves all follow-up to its caller.
const PageHandlers* HandlersFor(PageId id) {
  switch (id) {
    case PageId::General: return &kGeneralHandlers;
    case PageId::Project: return &kProjectHandlers;
    case PageId::Help: return &kHelpHandlers;
    case PageId::Compiler: return &kCompilerHandlers;
    case PageId::Macros: return &kMacrosHandlers;
    case PageId::Debugger: return &kDebuggerHandlers;
    case PageId::Linker: return &kLinkerHandlers;
    case PageId::Language: return &kLanguageHandlers;
    case PageId::Workspace: return &kWorkspaceHandlers;
    case PageId::Utilities: return &kUtilitiesHandlers;
    case PageId::Eiffel: return &kEiffelHandlers;
    case PageId::Fortran: return &kFortranHandlers;
    case PageId::Versions:
    case PageId::ResourceFiles: break;  // their pages belong to other parts
  }
  return nullptr;
}

// Runs a sheet of `pages` on `session`; true when it was accepted.
bool RunSheet(HWND owner, const std::vector<config::SheetPage>& pages, ConfigSession& session, const char* caption) {
  std::vector<PageContext> contexts;
  // Each page's lParam points into this vector, so it must not reallocate while it grows.
  // Reserving one slot per page guarantees that, even when some are skipped.
  contexts.reserve(pages.size());
  std::vector<PROPSHEETPAGEA> sheets;
  for (const auto& p : pages) {
    const PageHandlers* handlers = HandlersFor(p.id);
    if (!handlers) continue;
    contexts.push_back({&session, handlers, p.id});
    PROPSHEETPAGEA page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_USETITLE;
    page.hInstance = App().instance;
    page.pszTemplate = MAKEINTRESOURCEA(p.dialog);
    page.pfnDlgProc = ConfigPageProcedure();
    page.pszTitle = p.caption.c_str();
    page.lParam = reinterpret_cast<LPARAM>(&contexts.back());
    sheets.push_back(page);
  }
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | (session.wizard ? PSH_WIZARD : 0);
  header.hwndParent = owner;
  header.hInstance = App().instance;
  header.pszCaption = caption;
  // Counted from the sheets built, since skipped pages make this smaller than pages.size().
  header.nPages = static_cast<UINT>(sheets.size());
  header.ppsp = sheets.data();
  // Zero for a cancelled sheet and -1 for a failed one both count as not accepted.
  return PropertySheetA(&header) > 0;
}

}  // namespace

void ShowConfigurationSheet(HWND owner) {
  ConfigSession session;
  // The sheet always shows the project open now; nothing of an earlier sheet is kept.
  session.project = HaveProject() ? &TheProject() : nullptr;
  // The wait applies only with an open project; without one the sheet opens regardless.
  if (session.project && BuildBusy()) {
    App().prompt->ShowError("Wait till make finishes");
    return;
  }
  const auto pages = config::ConfigurationPages(session.project, {});
  const bool accepted = RunSheet(owner, pages, session, config::kConfigurationCaption);
  if (!accepted) RestoreSheetColours(session);

  const bool projectOpen = session.project != nullptr;
  if (projectOpen) {
    // This also runs after a cancel, because one page's apply may already have written to the
    // project before another page refused.
    ProjectChanged();
    if (session.targetChanged) RebuildExecuteEntry();
  }
  const auto after = config::AfterConfigurationCloses(projectOpen, App().runtimeSave, session.projectChanged);
  if (after.saveSettings) SaveSettings();
  // The makefile is written here rather than by a posted "&Generate Makefile": without a
  // document window the command table would drop that command.
  if (after.askRebuildMakefile &&
      App().prompt->Ask(config::kRebuildMakefileQuestion, Buttons::YesNo) == Answer::Yes)
    (void)GenerateProjectMakefile();
}

// A page left with Next has already had its apply run, so a false result does not mean that the
// project is untouched.
bool RunCompilerSystemWizard(HWND owner, ProjectRecord& project) {
  ConfigSession session;
  session.project = &project;
  session.wizard = true;
  return RunSheet(owner, config::WizardPages(), session, config::kWizardCaption);
}

void AddConfigCommands(CommandTable& table) {
  table.Add(IDM_PROJECT_CONFIGURATION, CommandOwner::Config, DocumentNeed::None, [] { ShowConfigurationSheet(App().frame); });
}

}  // namespace vexal::project::win32
