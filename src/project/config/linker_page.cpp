// The "Linker" page: what it shows and what accepting it writes.
#include "project/config/linker_page.h"

#include "project/config/config_checks.h"
#include "project/config/project_pages.h"
#include "project/makefile/source_names.h"

namespace vexal::project::config {
namespace {

// Fills the linker page from the open project and writes the accepted page back into it. The
// target kind, debug and map choices are bits of one flags word, which WithKind keeps consistent.
// The output name is shown with the make folder added, and AcceptLinkerPage puts both names in
// that form before comparing, so that accepting an untouched name is no change.
constexpr std::int32_t kKindBits = kWindowsApplication | kConsoleApplication | kDll | kStaticLibrary;

// "demo.exe" with "C:\P" gives "C:\P\demo.exe". A name with any backslash already has a folder and
// is left alone.
std::string InMakeFolder(const std::string& name, const std::string& makeDir) {
  if (name.empty() || name.find('\\') != std::string::npos || makeDir.empty()) return name;
  return makeDir + "\\" + name;
}

// The path with the extension of its last component replaced (or added).
std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const auto slash = path.find_last_of('\\');
  const auto dot = path.find_last_of('.');
  // A dot before the last backslash belongs to a folder: "C:\v1.2\demo" gets ".dll" appended
  // instead of being cut at "v1".
  const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasDot ? path.substr(0, dot) : path) + extension;
}

std::int32_t WithKind(std::int32_t flags, TargetKind kind) {
  switch (kind) {
    case TargetKind::Windows: return (flags & ~kKindBits) | kWindowsApplication;
    case TargetKind::Console: return (flags & ~kKindBits) | kConsoleApplication;
    case TargetKind::Dll: return (flags & ~kKindBits) | kDll;
    case TargetKind::StaticLibrary: break;
  }
  // Unlike the other kinds, a static library adds its bit and leaves the rest of the kind bits
  // set.
  return (flags | kStaticLibrary) & ~kLinkWithoutDebugInfo;
}

}  // namespace

const char* LinkerPageCaption(const ProjectRecord* project) {
  return project && project->IsOpen() && project->kind() == TargetKind::StaticLibrary ? "Librarian" : "Linker";
}

LinkerPage ShowLinkerPage(ProjectRecord* project) {
  LinkerPage page;
  if (!project || !project->IsOpen()) {
    page.output = page.libraries = page.entry = page.arguments = kNoProjectText;
    return page;
  }
  ProjectState& s = project->stored.state;
  // Showing the page can alter the record: the console bit is dropped when the library bit is set
  // too, before kind() is read below.
  if ((s.compilerFlags & kConsoleApplication) && (s.compilerFlags & kStaticLibrary)) s.compilerFlags &= ~kConsoleApplication;
  page.haveProject = true;
  page.output = InMakeFolder(s.exe, s.makeDir);
  page.libraries = s.libraries;
  page.noDebugInfo = (s.compilerFlags & kLinkWithoutDebugInfo) != 0;
  page.mapFile = (s.compilerFlags & kMapFile) != 0;
  page.kind = project->kind();
  page.entry = project->entryName.empty() ? kDefaultDllEntry : project->entryName;
  page.arguments = s.linkerArgs;
  return page;
}

// Returns whether the target file changed. `changed` covers any setting; it is only ever set to
// true here, so the caller must initialize it.
bool AcceptLinkerPage(const LinkerPage& page, ProjectRecord& project, bool& changed) {
  if (!page.haveProject || !project.IsOpen()) return false;
  ProjectState& s = project.stored.state;
  const std::string before = s.exe;

  std::string target = Trimmed(page.output);
  // An emptied field keeps the stored target instead of erasing it.
  if (target.empty()) target = s.exe;
  target = InMakeFolder(target, s.makeDir);

  std::int32_t flags = s.compilerFlags & ~(kLinkWithoutDebugInfo | kMapFile);
  if (page.noDebugInfo) flags |= kLinkWithoutDebugInfo;
  if (page.mapFile) flags |= kMapFile;
  // Applied after the check boxes, so choosing a static library clears the no-debug-info bit even
  // when its box is ticked.
  flags = WithKind(flags, page.kind);
  if (flags != s.compilerFlags) {
    s.compilerFlags = flags;
    changed = true;
  }

  // The entry name is stored only for a DLL; for other kinds the project keeps the one it had.
  if (page.kind == TargetKind::Dll) {
    const std::string entry = Trimmed(page.entry).empty() ? std::string(kDefaultDllEntry) : Trimmed(page.entry);
    if (entry != project.entryName) {
      project.entryName = entry;
      changed = true;
    }
    if (!target.empty()) target = ReplaceExtension(target, ".dll");
  }
  // The limit applies to the full name, after the folder and extension have been added.
  if (target.size() > kMaxTargetLength) target.resize(kMaxTargetLength);
  // The stored name may lack the make folder the page shows: the same file is no change.
  if (!EqualNoCase(target, InMakeFolder(s.exe, s.makeDir))) {
    changed = true;
    s.exe = target;
  }
  // The debugger's program follows the target only when the target changes, so a different one
  // chosen earlier survives other edits.
  if (!s.exe.empty() && !EqualNoCase(before, s.exe)) s.dbgExeName = s.exe;

  // Converted before comparing, so "a,b" typed over a stored "a b" is no change. Library names are
  // compared without case, the arguments below exactly.
  const std::string libraries = SeparatorsToBlanks(page.libraries);
  if (!EqualNoCase(libraries, s.libraries)) {
    s.libraries = libraries;
    changed = true;
  }
  if (page.arguments != s.linkerArgs) {
    s.linkerArgs = page.arguments;
    changed = true;
  }
  return !EqualNoCase(before, s.exe);
}

}  // namespace vexal::project::config
