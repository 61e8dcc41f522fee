// The makefile writer's context in the running program: the compiler root, the real files and
// processes, messages through the program's boxes and the output window's status slot.
#pragma once
#include "project/makefile/dependency_finder.h"
#include "project/makefile/makefile_writer.h"

namespace vexal::project::win32 {

struct BuildContext {
  BuildContext();
  CompilerDependencyFinder finder;
  MakefileContext context;
};

// Generates the makefile of the open project; on success saves the project and says so.
bool GenerateProjectMakefile();

}  // namespace vexal::project::win32
