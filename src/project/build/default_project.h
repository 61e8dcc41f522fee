// The project the compile command makes from one document when it has none to use: named
// after the document, holding it as its only source, a console program when the document
// defines "main", a Windows program when it defines "WinMain".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project {

inline constexpr const char* kDefaultProjectFailed = "\nImpossible to generate default project";

struct DefaultProject {
  std::optional<ProjectRecord> record;  // the make defaults are still to be applied
  std::string error;                    // for the error box; empty with a record or when silent
};

// `functions` are the names the source scanner found in the document; `projects` the names in
// use. The record's working and source folders are the document's folder.
DefaultProject DefaultProjectFor(const std::string& documentPath, const std::vector<std::string>& functions,
                                 const std::vector<std::string>& projects);

// What the compile command does with the active document.
enum class CompileRoute {
  CreateDefaultProject,  // no project is open
  AskAddOrNewProject,    // the "Compile file" dialog: the document is not one of the project's files
  CompileInProject,
};
CompileRoute RouteForCompile(bool projectOpen, bool documentInProject);

// The entry the project's file list gets for a document: its name alone when it lies in the
// source folder, else its full path; upper case.
std::string FileEntryFor(const std::string& documentPath, const std::string& sourcesDir);

}  // namespace vexal::project
