// Step 5 of creating a project: the application wizard writes the skeleton and names the files.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project::win32 {

struct WizardFiles {
  std::string projectName;  // the wizard may rename the project
  std::vector<std::string> files;
};

// Runs the wizard named by the "AppWizard" setting (default vexalwiz.exe beside vexal.exe) for
// the project being created, with the frame minimised. The files it wrote (empty: as if none
// had been chosen).
WizardFiles RunWizardForNewProject(const std::string& name, const std::string& workingDirectory, TargetKind kind,
                                   const std::vector<std::string>& knownProjects);

}  // namespace vexal::project::win32
