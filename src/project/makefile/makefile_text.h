// The text of a project's makefile, composed from the project record and the dependency lists
// already found. Nothing here touches files or asks the user.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "project/model/project_record.h"

namespace vexal::project {

struct MakefileInputs {
  std::string compilerRoot;
  std::string makeDir;
  // Per entry of the file list: the dependency lines, or nothing when none are written.
  std::vector<std::optional<std::vector<std::string>>> dependencies;
};

struct ComposedMakefile {
  std::string text;
  std::vector<std::string> notices;  // information for the user ("... will be ignored")
  std::string problem;               // not empty: the makefile cannot be written, for this reason
};

// What a file of the list is to the makefile.
enum class SourceRole { Compiled, AsmOrFortran, Object, ResourceScript, CompiledResources, Ignored, Processed, Unknown };
SourceRole RoleOf(const ProjectRecord& project, const std::string& entry);
// The file processor that makes this entry, when there is one: its input file is the entry's
// source path or base name, or has the same base name.
const FileProcessorEntry* ProcessorFor(const ProjectRecord& project, const std::string& entry);
// Whether the writer runs the compiler's dependency discovery for the entry (resources that are
// precompiled and files of the first resource rule aside, only compiled C sources and scripts).
bool NeedsDependencies(const ProjectRecord& project, std::size_t index);

// Words of a blank-separated list ("a.lib \"c:\\my libs\\b.lib\""), quotes removed.
std::vector<std::string> SplitArguments(const std::string& text);
// Include folders are cut at ";"; definitions at ";", else ",", else blanks.
std::vector<std::string> SplitIncludes(const std::string& text);
std::vector<std::string> SplitDefines(const std::string& text);

std::string CompilerOptions(std::int32_t compilerFlags);  // " -O  -x " ...
std::string FortranOptions(std::int32_t fortranFlags);    // " -u -U" ...

ComposedMakefile ComposeMakefile(const ProjectRecord& project, const MakefileInputs& inputs);

}  // namespace vexal::project
