// "The open project" as other subsystems read it: its name, folders and files. The project
// commands publish a new view whenever the project opens, closes or changes; readers get a
// copy, so a build worker or a debug thread may read it while the user works on.
//
//   if (auto p = project::OpenProject()) { for (auto& f : p->files) ... }
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project {

struct OpenProjectView {
  std::string name;
  std::string projectPath;   // working directory ("ProjectPath")
  std::string sourcesDir;    // folder of the sources ("SourcesDir")
  std::string makeDir;       // make folder ("MakeDir"); empty before the make defaults ran
  std::string cmsFolder;     // version-control archive folder ("CmsDirectory")
  std::string target;        // target file name ("Exe")
  std::string errorFile;     // diagnostics file of the build ("ErrorFile")
  std::string includes;      // include folders separated by ";" ("Includes")
  std::vector<std::string> files;      // as listed, upper case; relative ones lie under sourcesDir
  std::vector<std::string> filePaths;  // the same files with their full paths
  std::vector<BreakpointEntry> breakpoints;
  std::int32_t compilerFlags = 0;
  std::int32_t projectFlags = 0;
  bool usesVersioning() const { return (projectFlags & kProjectUsesVersioning) != 0; }
};

// The open project, or nothing when none is open.
std::optional<OpenProjectView> OpenProject();

// For the project commands only: publish the record as the open project (an empty name closes).
void PublishOpenProject(const ProjectRecord& record);
void PublishNoProject();

// A file entry with its full path: entries without a backslash lie under `sourcesDir`.
std::string ProjectFilePath(const std::string& sourcesDir, const std::string& entry);

// A view of any record (what PublishOpenProject stores).
OpenProjectView ViewOf(const ProjectRecord& record);

}  // namespace vexal::project
