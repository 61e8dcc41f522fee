// The scanner's include options from the live settings and the open project.
#include "analysis/win32/scanner_includes.h"

#include <optional>

#include "analysis/scanner/parser_parameters.h"
#include "platform/file_system.h"
#include "project/model/open_project.h"
#include "shell/win32/shell_settings.h"

namespace vexal::analysis::win32 {

// projectIncludes stays unset when no project is open, so ScannerIncludePath can tell that case
// from a project with an empty include string.
std::string ScannerIncludePathNow() {
  std::optional<std::string> projectIncludes;
  if (auto project = project::OpenProject()) projectIncludes = project->includes;
  return ScannerIncludePath(projectIncludes, Settings().paths.includePath);
}

// Settings and project are read afresh on each call, so options kept by a caller miss later
// changes to either.
IncludeOptions ScannerIncludeOptions() {
  IncludeOptions o;
  o.flags = static_cast<std::uint32_t>(Settings().editor.includeFlags);
  o.files = &RealFileSystem();
  o.folders = SplitIncludePath(ScannerIncludePathNow());
  return o;
}

}  // namespace vexal::analysis::win32
