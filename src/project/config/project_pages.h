// The pages that edit the open project's build: "Project", "Compiler" and "Debugger". Each
// shows values read from the record when the page is first shown; accepting checks them and
// writes them back. `changed` is the project-changed mark: set when a value the makefile uses
// is changed.
#pragma once
#include <cstdint>
#include <string>

#include "project/config/page_verdict.h"
#include "project/model/project_record.h"

namespace vexal {
class FileSystem;
}

namespace vexal::project::config {

// What pages show in their text fields while no project is open.
inline constexpr const char* kNoProjectText = "No project defined";

struct ProjectPage {
  bool haveProject = false;
  std::string name, kind, makeCommand, makeDir, target, sourcesDir, arguments;
};

ProjectPage ShowProjectPage(const ProjectRecord* project, const std::string& debuggeeArguments);
PageVerdict AcceptProjectPage(const ProjectPage& page, FileSystem& files, ProjectRecord& project);

// "Structure alignment" choices, in the list's order.
enum class Alignment { None, Two, Four, Eight, Sixteen, Default };
std::int32_t AlignmentBit(Alignment choice);   // 0 for Default
Alignment AlignmentOf(std::int32_t compilerFlags);

// The compiler flag bits the compiler page edits; every other bit (the target kind, the
// linker's debug-information and map-file bits) belongs to the linker page.
inline constexpr std::int32_t kCompilerPageBits =
    kOptimize | kDebugInfo | kBrowseInfo | kAssemblyListing | kAllWarnings | kStackTrace | kStackTraceLines |
    kAlign1 | kAlign2 | kAlign4 | kAlign8 | kAlign16 | kIntermediateLanguage | kPentiumPro;

struct CompilerPage {
  bool haveProject = false;
  std::string includes, errorFile, defines;
  std::int32_t options = 0;  // kCompilerPageBits as the controls show them
};

// `familyIncludePath` fills empty include folders; an empty diagnostics file shows its default.
CompilerPage ShowCompilerPage(const ProjectRecord* project, const std::string& familyIncludePath);
// The check boxes' rule: -g3 and -g4 need "Generate debug info".
std::int32_t WithDebugInfoRule(std::int32_t options);
void AcceptCompilerPage(const CompilerPage& page, ProjectRecord& project, bool& changed);

// The default diagnostics file: "%s\\%s.err" with the make folder ("." without one) and the
// project name's base.
std::string DefaultErrorFile(const ProjectRecord& project);

// "Debugger": the debuggee's arguments, start folder and executable, and "Trap all exceptions"
// (bit 0 of "DebuggerFlags").
inline constexpr std::int32_t kDebuggerTrapAllExceptions = 1;

struct DebuggerPage {
  std::string arguments, directory, executable;
  bool trapAll = false;
};
struct DebuggerState {
  std::string arguments, directory, executable;
  std::int32_t flags = 0;
};
DebuggerPage ShowDebuggerPage(const DebuggerState& state, const ProjectRecord* project);
// Writes the global debugger settings and, with a project, the project's own copies.
void AcceptDebuggerPage(const DebuggerPage& page, DebuggerState& state, ProjectRecord* project);

}  // namespace vexal::project::config
