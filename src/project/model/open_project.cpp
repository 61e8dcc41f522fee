// The published view of the open project, guarded for readers on other threads.
#include "project/model/open_project.h"

#include <mutex>

namespace vexal::project {
namespace {

// Holds one shared view of the open project behind a mutex. Publishing replaces or clears the
// whole view and reading copies it, so a reader keeps a consistent snapshot while the project
// changes. Every access to Published() must hold Guard().
std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}
std::optional<OpenProjectView>& Published() {
  static std::optional<OpenProjectView> view;
  return view;
}

}  // namespace

std::string ProjectFilePath(const std::string& sourcesDir, const std::string& entry) {
  if (entry.find('\\') != std::string::npos || sourcesDir.empty()) return entry;
  std::string path = sourcesDir;
  if (path.back() != '\\') path += '\\';
  return path + entry;
}

OpenProjectView ViewOf(const ProjectRecord& record) {
  const ProjectState& s = record.stored.state;
  OpenProjectView v;
  v.name = s.name;
  v.projectPath = s.projectPath;
  v.sourcesDir = s.sourcesDir;
  v.makeDir = s.makeDir;
  v.cmsFolder = record.stored.data.cmsDirectory;
  v.target = s.exe;
  v.errorFile = s.errorFile;
  v.includes = s.includes;
  // Both lists grow together, so files[i] and filePaths[i] name the same file.
  for (const auto& f : record.stored.data.files) {
    v.files.push_back(f.name);
    v.filePaths.push_back(ProjectFilePath(s.sourcesDir, f.name));
  }
  v.breakpoints = s.breakpoints;
  v.compilerFlags = s.compilerFlags;
  v.projectFlags = s.projectFlags;
  return v;
}

std::optional<OpenProjectView> OpenProject() {
  // The lock lasts until the returned copy has been made.
  std::lock_guard lock(Guard());
  return Published();
}

void PublishOpenProject(const ProjectRecord& record) {
  // Handed over before locking, because PublishNoProject takes the same non-recursive mutex.
  if (!record.IsOpen()) return PublishNoProject();
  // Built outside the lock, so readers wait only for the move.
  auto view = ViewOf(record);
  std::lock_guard lock(Guard());
  Published() = std::move(view);
}

void PublishNoProject() {
  std::lock_guard lock(Guard());
  Published().reset();
}

}  // namespace vexal::project
