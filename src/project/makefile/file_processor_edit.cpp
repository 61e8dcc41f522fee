// Editing the file processors from the properties and file processor dialogs.
#include "project/makefile/file_processor_edit.h"

#include <algorithm>

#include "project/makefile/makefile_text.h"
#include "project/makefile/source_names.h"
#include "shell/settings/settings_codecs.h"

namespace vexal::project {
namespace {

// Turns what the user typed for one project entry into a change of the project's processor list,
// or into a reason for refusing it. ApplyProcessorFields trims the fields, looks for an existing
// processor through ProcessorFor, and then deletes, replaces or adds one; the list changes only
// after the checks have passed. The default tool is worked out from the file type and is not
// stored, so it serves both as the text to show and as the test for "nothing to add".
// RequiredProcessorProblem applies the same field checks but touches no project.
constexpr const char* kNeedOutput = "You must enter the name of the output file that this processor will produce";
constexpr const char* kNeedBoth = "You must fill both fields";

// ProcessorFor returns a pointer into this same vector, so its distance from data() is the index,
// which gives an iterator that can be edited or erased. No match gives end().
std::vector<FileProcessorEntry>::iterator FindProcessor(ProjectRecord& p, const std::string& entry) {
  auto& list = p.stored.state.fileProcessors;
  const FileProcessorEntry* found = ProcessorFor(p, entry);
  if (!found) return list.end();
  return list.begin() + (found - list.data());
}

// Blanks inside the text stay: "  ocm.exe -c " becomes "ocm.exe -c". Text of blanks and tabs alone
// becomes empty, which callers treat as a field not filled in.
std::string Trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

ProcessorFields TrimmedFields(const ProcessorFields& typed) { return {Trimmed(typed.command), Trimmed(typed.output)}; }

ProcessorFields DefaultProcessorFields(const std::string& entry) {
  const std::string type = FileType(entry);
  if (type == "c" || type == "asm") return {"ocm.exe", LowerAscii(WithExtension(entry, ".obj"))};
  if (type == "rc") return {"ocmrc.exe", LowerAscii(WithExtension(entry, ".res"))};
  // No output is proposed here, so a user who replaces this command has to name the output file as
  // well.
  if (type == "f") return {"f2c.exe", ""};
  if (type == "obj" || type == "res") return {"ocmlnk.exe", LowerAscii(WithExtension(entry, ".exe"))};
  return {};
}

ProcessorFields ShownProcessorFields(const ProjectRecord& project, const std::string& entry) {
  if (const FileProcessorEntry* fp = ProcessorFor(project, entry)) return {fp->command, fp->output};
  return DefaultProcessorFields(entry);
}

std::string ProcessorFieldsProblem(const ProcessorFields& f) {
  for (const std::string* field : {&f.command, &f.output}) {
    if (field->find_first_of("\r\n") != std::string::npos) return "A file processor cannot hold a line break";
    // The limit holds for each field on its own and counts bytes.
    if (field->size() > kFileProcessorFieldLimit)
      return "A file processor's command line and output file can hold at most " + std::to_string(kFileProcessorFieldLimit) +
             " characters";
  }
  if (f.command.find('#') != std::string::npos)
    return "The command line of a file processor cannot hold \"#\":\n" + f.command;
  return {};
}

std::string ProcessorInput(const ProjectRecord& project, const std::string& entry) {
  return SourcePath(project.stored.state.sourcesDir, entry);
}

ProcessorEditResult ApplyProcessorFields(ProjectRecord& project, const std::string& entry, const ProcessorFields& typed,
                                         const std::function<bool()>& confirmDelete) {
  const ProcessorFields fields = TrimmedFields(typed);
  auto& list = project.stored.state.fileProcessors;
  auto existing = FindProcessor(project, entry);
  if (existing != list.end()) {
    if (fields.command.empty()) {
      // A missing callback counts as "no". The callback runs while `existing` is held, so it must
      // not add or remove processors, or the erase would use an invalid iterator.
      if (!confirmDelete || !confirmDelete()) return {};
      list.erase(existing);
      return {ProcessorChange::Deleted, {}};
    }
    if (fields.output.empty()) return {ProcessorChange::Refused, kNeedOutput};
    if (std::string problem = ProcessorFieldsProblem(fields); !problem.empty()) return {ProcessorChange::Refused, problem};
    // Case counts in this comparison, so changing only the case of a field is still stored as a
    // replacement.
    if (existing->command == fields.command && existing->output == fields.output) return {};
    existing->command = fields.command;
    existing->output = fields.output;
    return {ProcessorChange::Replaced, {}};
  }
  // Only the bare default command counts as default: for a "c" file "OCM.EXE" adds nothing,
  // whatever the output field says, while "ocm.exe -O" goes on to become a processor. A type
  // without a default tool has an empty default, so any command goes on.
  if (fields.command.empty() || EqualNoCase(fields.command, DefaultProcessorFields(entry).command)) return {};
  if (fields.output.empty()) return {ProcessorChange::Refused, kNeedOutput};
  if (std::string problem = ProcessorFieldsProblem(fields); !problem.empty()) return {ProcessorChange::Refused, problem};
  // The input path comes from the project rather than the user, so ProcessorFieldsProblem has not
  // seen it and it is checked here.
  std::string input = ProcessorInput(project, entry);
  if (input.find('#') != std::string::npos || input.size() > kFileProcessorFieldLimit)
    return {ProcessorChange::Refused, "The file " + input + " cannot have a file processor: its name is kept with \"#\" as separator and at most " +
                                          std::to_string(kFileProcessorFieldLimit) + " characters"};
  // ProcessorFor takes the first match, so the newest processor is considered before the older
  // ones.
  list.insert(list.begin(), FileProcessorEntry{std::move(input), fields.command, fields.output});
  return {ProcessorChange::Added, {}};
}

// An empty command is an error here, whereas in ApplyProcessorFields it can mean deletion.
std::string RequiredProcessorProblem(const ProcessorFields& typed) {
  const ProcessorFields fields = TrimmedFields(typed);
  if (fields.command.empty() || fields.output.empty()) return kNeedBoth;
  return ProcessorFieldsProblem(fields);
}

}  // namespace vexal::project
