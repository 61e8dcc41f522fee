// The "Project", "Compiler" and "Debugger" pages.
#include "project/config/project_pages.h"

#include "base/message_numbers.h"
#include "base/message_table.h"
#include "platform/file_system.h"
#include "project/config/config_checks.h"
#include "project/config/config_controls.h"
#include "project/makefile/source_names.h"

namespace vexal::project::config {
namespace {

// The project's name up to its first "." (as the makefile writer names its outputs).
std::string ProjectBaseName(const std::string& name) { return BaseName(name).substr(0, BaseName(name).find('.')); }

}  // namespace

// Fills the page from the record's state. With no open project, haveProject stays false and
// AcceptProjectPage relies on that: without the flag it would take the placeholder text in the
// fields for a real command and real folders.
ProjectPage ShowProjectPage(const ProjectRecord* project, const std::string& debuggeeArguments) {
  ProjectPage page;
  if (!project || !project->IsOpen()) {
    page.name = page.kind = page.makeCommand = page.makeDir = page.target = page.sourcesDir = page.arguments =
        kNoProjectText;
    return page;
  }
  const ProjectState& s = project->stored.state;
  page.haveProject = true;
  page.name = project->name();
  page.kind = TargetKindName(project->kind());
  page.makeCommand = s.makeName;
  page.makeDir = s.makeDir;
  page.target = s.exe.empty() ? "<not defined>" : s.exe;
  page.sourcesDir = s.sourcesDir;
  // The project's own arguments win; the ones passed in show through only while the project has
  // none.
  page.arguments = s.debuggerArguments.empty() ? debuggeeArguments : s.debuggerArguments;
  return page;
}

// Runs each check before the first assignment, so a refused page leaves the record as it was.
// Empty fields pass the checks and clear the stored value. The name, kind, target and arguments
// shown on the page are not written back here.
PageVerdict AcceptProjectPage(const ProjectPage& page, FileSystem& files, ProjectRecord& project) {
  if (!page.haveProject || !project.IsOpen()) return {};
  const std::string command = Trimmed(page.makeCommand);
  if (!command.empty() && !FindCommandProgram(files, command)) {
    // The message names the program alone: for "make -f demo.mak" it is "make". Without a blank,
    // find gives npos and substr keeps the whole command.
    std::string program = command.substr(0, command.find(' '));
    return PageVerdict::Refuse(FormatMessageText(msg::kFileNotFound, program), IDC_PRJ_MAKE_COMMAND);
  }
  const std::string makeDir = UpperAscii(Trimmed(page.makeDir));
  if (!makeDir.empty() && !files.IsDirectory(makeDir))
    return PageVerdict::Refuse(FormatMessageText(msg::kMissingDirectory, makeDir), IDC_PRJ_MAKE_DIR);
  const std::string sources = Trimmed(page.sourcesDir);
  if (!sources.empty() && !files.IsDirectory(sources))
    return PageVerdict::Refuse(FormatMessageText(msg::kMissingDirectory, sources), IDC_PRJ_SOURCES_DIR);
  ProjectState& s = project.stored.state;
  s.makeName = command;
  s.makeDir = makeDir;
  s.sourcesDir = sources;
  // The mark is sticky: a command or a folder sets it, and emptying both later does not clear it.
  s.hasMakeSettings = s.hasMakeSettings || !command.empty() || !makeDir.empty();
  return {};
}

std::int32_t AlignmentBit(Alignment choice) {
  switch (choice) {
    case Alignment::None: return kAlign1;
    case Alignment::Two: return kAlign2;
    case Alignment::Four: return kAlign4;
    case Alignment::Eight: return kAlign8;
    case Alignment::Sixteen: return kAlign16;
    case Alignment::Default: break;
  }
  return 0;
}

// Tests the bits from None up to Sixteen and returns the first one set, so flags holding both
// kAlign2 and kAlign8 show as Two. With none of them set the answer is Default, the choice for
// which AlignmentBit gives 0.
Alignment AlignmentOf(std::int32_t flags) {
  for (Alignment a : {Alignment::None, Alignment::Two, Alignment::Four, Alignment::Eight, Alignment::Sixteen})
    if (flags & AlignmentBit(a)) return a;
  return Alignment::Default;
}

// For a project named "demo.old" with the make folder "C:\DEMO\LCC" this gives
// "C:\DEMO\LCC\demo.err"; without a make folder it gives ".\demo.err".
std::string DefaultErrorFile(const ProjectRecord& project) {
  const std::string& dir = project.stored.state.makeDir;
  return (dir.empty() ? std::string(".") : dir) + "\\" + ProjectBaseName(project.name()) + ".err";
}

CompilerPage ShowCompilerPage(const ProjectRecord* project, const std::string& familyIncludePath) {
  CompilerPage page;
  if (!project || !project->IsOpen()) {
    page.includes = page.errorFile = page.defines = kNoProjectText;
    return page;
  }
  const ProjectState& s = project->stored.state;
  page.haveProject = true;
  page.includes = s.includes.empty() ? familyIncludePath : s.includes;
  page.errorFile = s.errorFile.empty() ? DefaultErrorFile(*project) : s.errorFile;
  page.defines = s.defines;
  // The mask keeps the linker page's bits out of the page; AcceptCompilerPage applies the same
  // mask on the way back.
  page.options = s.compilerFlags & kCompilerPageBits;
  return page;
}

// Only ever adds kDebugInfo; clearing both stack trace bits does not take it away again.
std::int32_t WithDebugInfoRule(std::int32_t options) {
  if (options & (kStackTrace | kStackTraceLines)) options |= kDebugInfo;
  return options;
}

// Each value is compared with the stored one before it is written, and `changed` is only ever set,
// never cleared, so a mark raised earlier by another page survives.
void AcceptCompilerPage(const CompilerPage& page, ProjectRecord& project, bool& changed) {
  if (!page.haveProject || !project.IsOpen()) return;
  ProjectState& s = project.stored.state;
  if (page.defines != s.defines) {
    s.defines = page.defines;
    changed = true;
  }
  const std::string includes = BlanksToSemicolons(page.includes);
  if (includes != s.includes) {
    s.includes = includes;
    changed = true;
  }
  const std::string errorFile = UpperAscii(Trimmed(page.errorFile));
  // An emptied field keeps the stored file, and a name that differs only in case is not rewritten.
  // This value does not raise the `changed` mark.
  if (!errorFile.empty() && !EqualNoCase(errorFile, s.errorFile)) s.errorFile = errorFile;
  // Only the compiler's own bits are rebuilt: the target kind and the linker's bits stay.
  const std::int32_t flags = (s.compilerFlags & ~kCompilerPageBits) | (WithDebugInfoRule(page.options) & kCompilerPageBits);
  if (flags != s.compilerFlags) {
    s.compilerFlags = flags;
    changed = true;
  }
}

// Starts from the global settings and lets each non-empty project value replace its counterpart.
// The executable has one more fallback: a project without its own debuggee shows its target. The
// trap switch comes from the global flags alone.
DebuggerPage ShowDebuggerPage(const DebuggerState& state, const ProjectRecord* project) {
  DebuggerPage page{state.arguments, state.directory, state.executable, (state.flags & kDebuggerTrapAllExceptions) != 0};
  if (project && project->IsOpen()) {
    const ProjectState& s = project->stored.state;
    if (!s.debuggerArguments.empty()) page.arguments = s.debuggerArguments;
    if (!s.dbgDir.empty()) page.directory = s.dbgDir;
    if (!s.dbgExeName.empty()) page.executable = s.dbgExeName;
    else if (!s.exe.empty()) page.executable = s.exe;
  }
  return page;
}

void AcceptDebuggerPage(const DebuggerPage& page, DebuggerState& state, ProjectRecord* project) {
  state.arguments = page.arguments;
  state.directory = Trimmed(page.directory);
  state.executable = Trimmed(page.executable);
  // Only the trap bit is replaced; the other bits of the flags pass through.
  state.flags = page.trapAll ? (state.flags | kDebuggerTrapAllExceptions) : (state.flags & ~kDebuggerTrapAllExceptions);
  if (project && project->IsOpen()) {
    ProjectState& s = project->stored.state;
    // The copies are taken from `state`, not from the page, so the project gets the directory and
    // executable already trimmed.
    s.debuggerArguments = state.arguments;
    s.dbgDir = state.directory;
    s.dbgExeName = state.executable;
  }
}

}  // namespace vexal::project::config
