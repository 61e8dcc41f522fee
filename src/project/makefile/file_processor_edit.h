// The user's build steps for single files (file processors) as the two dialogs edit them: the
// file properties dialog, which shows the tool the makefile would use and lets the user put a
// command of their own in its place, and the file processor dialog, which the makefile writer
// opens for a file type it cannot handle.
#pragma once
#include <functional>
#include <string>

#include "project/model/project_record.h"

namespace vexal::project {

// A processor's command line and the file it writes.
struct ProcessorFields {
  std::string command;
  std::string output;
  bool operator==(const ProcessorFields&) const = default;
};

// The fields without the blanks around them, as they are kept.
ProcessorFields TrimmedFields(const ProcessorFields& typed);

// The tool the makefile uses for the entry's type and what it makes of it: "c" and "asm" give
// ocm.exe and the .obj, "rc" ocmrc.exe and the .res, "f" f2c.exe, "obj" and "res" ocmlnk.exe
// and an .exe; outputs in lower case. Both empty for a type the makefile does not know.
ProcessorFields DefaultProcessorFields(const std::string& entry);

// What the properties dialog shows for the entry: its processor, else the default tool.
ProcessorFields ShownProcessorFields(const ProjectRecord& project, const std::string& entry);

// Why a processor with these fields cannot be kept (too long for the project key, a "#" in the
// command, which separates the stored fields, a line break), or empty.
std::string ProcessorFieldsProblem(const ProcessorFields& fields);

enum class ProcessorChange {
  None,      // nothing to change: the default tool, or the user kept the processor
  Added,     // a new processor at the head of the list
  Replaced,  // the existing processor takes the new fields
  Deleted,   // the existing processor is gone
  Refused,   // `problem` says why; the dialog stays open
};

struct ProcessorEditResult {
  ProcessorChange change = ProcessorChange::None;
  std::string problem;
};

// Accepting the properties dialog with `typed` for the project entry. An empty command removes
// an existing processor when `confirmDelete` says yes; a command other than the default tool
// needs an output file.
ProcessorEditResult ApplyProcessorFields(ProjectRecord& project, const std::string& entry, const ProcessorFields& typed,
                                         const std::function<bool()>& confirmDelete);

// The file processor dialog's check: both fields are required. Empty when they may be kept.
std::string RequiredProcessorProblem(const ProcessorFields& typed);

// The input file a new processor names for the entry: its source path.
std::string ProcessorInput(const ProjectRecord& project, const std::string& entry);

}  // namespace vexal::project
