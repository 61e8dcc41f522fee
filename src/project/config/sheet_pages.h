// Which pages the configuration sheet and the project-creation wizard hold, in order, and
// what happens after the configuration sheet closes.
#pragma once
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project::config {

enum class PageId {
  General, Project, Help, Versions, Compiler, Macros, Debugger, Linker, Language, Workspace, ResourceFiles,
  Utilities, Eiffel, Fortran,
};

struct SheetPage {
  PageId id;
  int dialog;
  std::string caption;
};

inline constexpr const char* kConfigurationCaption = "Configuration of Vexal";
inline constexpr const char* kWizardCaption = "Compiler system configuration";

struct SheetConditions {
  bool versionsPage = false;        // a version-control preferences page is available
  bool resourceEditorOpen = false;  // the resource editor library is open
};

std::vector<SheetPage> ConfigurationPages(const ProjectRecord* project, const SheetConditions& conditions);
std::vector<SheetPage> WizardPages();

// Whether a page edits a value the makefile is written from (showing one clears the mark).
bool IsBuildPage(PageId id);

struct AfterClosing {
  bool saveSettings = false;
  bool askRebuildMakefile = false;  // "Project has changed. Rebuild the makefile?"
};
AfterClosing AfterConfigurationCloses(bool projectOpen, bool saveSettingsFlag, bool projectChanged);

inline constexpr const char* kRebuildMakefileQuestion = "Project has changed. Rebuild the makefile?";

}  // namespace vexal::project::config
