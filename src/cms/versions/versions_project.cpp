// The open project for the Versions menu; see versions_project.h.
#include "cms/versions/versions_project.h"

namespace vexal::cms {

// Tells the Versions commands whether they may run, which CMS folder applies and which session
// options follow from the project's option bits.
std::string VersioningRefusal(const std::optional<VersionsProject>& project) {
  if (!project || !project->usesVersioning) return kNoVersioning;
  return {};
}

std::string CmsDirectoryOf(const VersionsProject& p) {
  if (!p.cmsDirectory.empty()) return p.cmsDirectory;
  std::string dir = p.directory;
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir + "\\CMS";
}

CmsOptions SessionOptions(const VersionsProject& p) {
  CmsOptions o;
  o.makeReadOnly = (p.fileOptions & kFileOptionReadOnly) != 0;
  o.overwriteExisting = (p.getOptions & kGetOptionOverwrite) != 0;
  return o;
}

}  // namespace vexal::cms
