// Writing a project's makefile into its make folder: the make defaults, the choice of the make
// folder, the checks before writing, the dependency runs, the old makefile kept aside.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "project/makefile/dependency_finder.h"
#include "project/makefile/makefile_text.h"
#include "project/model/project_record.h"

namespace vexal::project {

struct MakefileContext {
  FileSystem& files;
  std::string compilerRoot;       // the compiler family's folder
  std::string familyIncludePath;  // its "includepath" value
  std::string currentDirectory;
  DependencyFinder* dependencies = nullptr;  // none: no dependency lines
  std::function<void(const std::string&)> showError;
  std::function<void(const std::string&)> showInformation;
  std::function<void(const std::string&)> progress;  // the status bar's progress area
  std::function<void(const std::string&)> output;    // a line in the output window
  std::function<bool(const std::string&)> askYesNo;
  // Asks for a file processor for a file the writer cannot handle; nothing when cancelled.
  std::function<std::optional<FileProcessorEntry>(const std::string& file)> askFileProcessor;
  // Closes an editor window holding this file, when there is one.
  std::function<void(const std::string& path)> closeDocument;
};

// "%s\\ocm", then "%s\\ocm1" .. "%s\\ocm8" under the source folder (the current directory when
// it is empty); only when the make folder is empty.
[[nodiscard]] bool ChooseMakeFolder(ProjectRecord& project, MakefileContext& context);
// The make folder and the defaults for make, the target, the debugger and the diagnostics file.
[[nodiscard]] bool ApplyMakeDefaults(ProjectRecord& project, MakefileContext& context);

// The checks before writing, the dependency runs and the text, for a project whose make folder
// is set; problems are shown and returned.
ComposedMakefile PrepareAndCompose(ProjectRecord& project, MakefileContext& context);

// Writes "<make folder>\Makefile". Returns false (having told the user) when it could not.
[[nodiscard]] bool GenerateMakefile(ProjectRecord& project, MakefileContext& context);

inline constexpr const char* kMakefileSignature = "# Vexal Makefile";

}  // namespace vexal::project
