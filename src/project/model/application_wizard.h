// The hand-off to the application wizard, the outside program that writes the skeleton of a
// new project: the arguments it is started with, and what it leaves in its output file (up to
// three "label: value" lines: the project name, then up to two files).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "project/model/project_record.h"

namespace vexal::project {

inline constexpr std::size_t kWizardOutputLimit = 8192;
// The wizard's file when the setting names none, beside the program itself.
inline constexpr const char* kDefaultWizardProgram = "vexalwiz.exe";

// "/vexal:%d /prjname:%s /prjpath:%s /out:%s", then "/dll" or "/console": one element each,
// so that the process runner quotes a value holding blanks as one argument.
std::vector<std::string> WizardArguments(std::uint32_t frame, const std::string& name, const std::string& workingDirectory,
                                         const std::string& outputFile, TargetKind kind);

struct WizardOutput {
  std::string projectName;         // empty when the file names none
  std::vector<std::string> files;  // upper case; relative when under the working directory
};
// The first 8192 bytes of the output file.
WizardOutput ParseWizardOutput(std::string_view text, const std::string& workingDirectory);

struct WizardRequest {
  std::string program;
  std::uint32_t frame = 0;
  std::string name, workingDirectory, outputFile;
  TargetKind kind = TargetKind::Console;
  std::vector<std::string> knownProjects;  // a name the wizard proposes must not be one of these
};

struct WizardStep {
  bool started = false;
  int exitCode = 0;
  std::string projectName;         // the name to use (the request's, or the wizard's when usable)
  std::vector<std::string> files;  // empty: as if no files had been selected
  std::vector<std::string> problems;  // for the user: a wizard that did not start, a refused name
};

// Runs the wizard (shown, waited for), reads and deletes its output file.
WizardStep RunApplicationWizard(ProcessRunner& runner, FileSystem& files, const WizardRequest& request);

}  // namespace vexal::project
