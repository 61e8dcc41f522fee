// Making the default project of one document.
#include "project/build/default_project.h"

#include <algorithm>

#include "project/makefile/source_names.h"

namespace vexal::project {
namespace {

// Builds a one-document project record in memory and decides how a compile request is routed.
// DefaultProjectFor runs its checks in a fixed order and returns at the first that fails, so a
// result never holds both a record and an error. FolderOf and FileEntryFor supply its folder and
// file entry, both in upper case.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

DefaultProject DefaultProjectFor(const std::string& documentPath, const std::vector<std::string>& functions,
                                 const std::vector<std::string>& projects) {
  DefaultProject out;
  const std::string base = BaseName(documentPath);
  // The first dot ends the name, so "a.b.c" gives "a". A document with no dot, or starting with
  // one, yields neither record nor error.
  const auto dot = base.find('.');
  if (dot == std::string::npos || dot == 0) return out;
  const std::string name = base.substr(0, dot);
  auto sameName = [&name](const std::string& p) { return EqualNoCase(p, name); };
  if (std::any_of(projects.begin(), projects.end(), sameName)) {
    out.error = "A project with the name '" + name + "' exists already";
    return out;
  }
  if (auto problem = ProjectNameProblem(name); !problem.empty()) {
    out.error = problem + kDefaultProjectFailed;
    return out;
  }
  const std::string shown = LowerAscii(documentPath);
  if (functions.empty()) {
    out.error = "No functions defined in " + shown + kDefaultProjectFailed;
    return out;
  }
  // The comparison is case-sensitive, and "main" is tried first, so it decides when both are
  // defined.
  auto defines = [&functions](const char* f) { return std::find(functions.begin(), functions.end(), f) != functions.end(); };
  std::int32_t kind = 0;
  if (defines("main")) kind = kConsoleApplication;
  else if (defines("WinMain")) kind = kWindowsApplication;
  else {
    out.error = "Neither 'main' nor 'WinMain' defined in " + shown + kDefaultProjectFailed;
    return out;
  }
  ProjectRecord p;
  ProjectState& s = p.stored.state;
  s.name = name;
  // "C:\Src\hello.c" gives the folder "C:\SRC". sourcesDir must be set before FileEntryFor is
  // called below, which compares against it to shorten the entry to "HELLO.C".
  s.projectPath = s.sourcesDir = UpperAscii(FolderOf(documentPath));
  s.compilerFlags = kind | kDebugInfo;
  p.stored.data.files = {{FileEntryFor(documentPath, s.sourcesDir), {}}};
  out.record = std::move(p);
  return out;
}

CompileRoute RouteForCompile(bool projectOpen, bool documentInProject) {
  if (!projectOpen) return CompileRoute::CreateDefaultProject;
  return documentInProject ? CompileRoute::CompileInProject : CompileRoute::AskAddOrNewProject;
}

// The folders are compared without regard to case. A path with no backslash has an empty folder
// and is kept as it is, apart from the upper case.
std::string FileEntryFor(const std::string& documentPath, const std::string& sourcesDir) {
  const std::string folder = FolderOf(documentPath);
  return UpperAscii(!folder.empty() && EqualNoCase(folder, sourcesDir) ? BaseName(documentPath) : documentPath);
}

}  // namespace vexal::project
