// The pages of the two sheets and the steps after the configuration sheet closes.
#include "project/config/sheet_pages.h"

#include "project/config/config_controls.h"
#include "project/config/linker_page.h"
#include "shell/settings/settings_records.h"

namespace vexal::project::config {
namespace {
// Builds the ordered page lists of the configuration sheet and the wizard and decides what follows
// when the configuration sheet closes. Nothing here creates a window or keeps state: each function
// computes its answer from its arguments. A page is described by its id, dialog number and
// caption, so the same id can carry another caption in the wizard.
constexpr int kVersionsDialog = 5800;
constexpr int kResourceFilesDialog = 145;
}  // namespace

std::vector<SheetPage> ConfigurationPages(const ProjectRecord* project, const SheetConditions& conditions) {
  // Without an open project the flags count as 0, which leaves out both the Eiffel and the Fortran
  // page.
  const std::int32_t projectFlags = project && project->IsOpen() ? project->stored.state.projectFlags : 0;
  std::vector<SheetPage> pages = {
      {PageId::General, IDD_CONFIG_GENERAL, "General"},
      {PageId::Project, IDD_CONFIG_PROJECT, "Project"},
      {PageId::Help, IDD_CONFIG_HELP, "Help"},
  };
  // Optional pages are pushed where they belong, so the order of these calls is the order of the
  // list.
  if (conditions.versionsPage) pages.push_back({PageId::Versions, kVersionsDialog, "Versions"});
  pages.push_back({PageId::Compiler, IDD_CONFIG_COMPILER, "Compiler"});
  pages.push_back({PageId::Macros, IDD_CONFIG_MACROS, "Macros"});
  pages.push_back({PageId::Debugger, IDD_CONFIG_DEBUGGER, "Debugger"});
  pages.push_back({PageId::Linker, IDD_CONFIG_LINKER, LinkerPageCaption(project)});
  pages.push_back({PageId::Language, IDD_CONFIG_LANGUAGE, "Language"});
  pages.push_back({PageId::Workspace, IDD_CONFIG_WORKSPACE, "Workspace"});
  if (conditions.resourceEditorOpen) pages.push_back({PageId::ResourceFiles, kResourceFilesDialog, "Resource files"});
  pages.push_back({PageId::Utilities, IDD_CONFIG_UTILITIES, "Utilities"});
  if (projectFlags & kProjectEiffel) pages.push_back({PageId::Eiffel, IDD_CONFIG_EIFFEL, "Small eiffel"});
  if (projectFlags & kProjectFortran) pages.push_back({PageId::Fortran, IDD_CONFIG_FORTRAN, "Fortran"});
  return pages;
}

std::vector<SheetPage> WizardPages() {
  return {
      {PageId::Compiler, IDD_CONFIG_COMPILER, "Compiler settings"},
      {PageId::Linker, IDD_CONFIG_LINKER, "Linker settings"},
      {PageId::Debugger, IDD_CONFIG_DEBUGGER, "Debugger settings"},
  };
}

bool IsBuildPage(PageId id) { return id == PageId::Compiler || id == PageId::Linker; }

// Saving needs both an open project and the flag; the makefile question depends on the change mark
// alone.
AfterClosing AfterConfigurationCloses(bool projectOpen, bool saveSettingsFlag, bool projectChanged) {
  return {projectOpen && saveSettingsFlag, projectChanged};
}

}  // namespace vexal::project::config
