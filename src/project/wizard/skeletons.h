// The sources the application wizard writes for a new project: a console program, a Windows
// program with its resource script, or a DLL, each ready to build with the project's makefile.
#pragma once
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project {

struct SkeletonFile {
  std::string name;  // the file name inside the project folder
  std::string text;
  std::string label;  // its line in the wizard's output file: "Source" or "Resource"
};

// The files for a project of that name and kind (the name is a checked project name).
std::vector<SkeletonFile> SkeletonFiles(const std::string& project, TargetKind kind);

// The wizard's output file: "Project: name", then one "label: path" line per file written.
std::string WizardOutputText(const std::string& project, const std::vector<std::string>& labelledPaths);

}  // namespace vexal::project
