// Starting the application wizard and reading what it wrote.
#include "project/model/application_wizard.h"

#include <algorithm>

namespace vexal::project {
namespace {

// Runs the application wizard and turns its short output file into a project name and a file list.
// RunApplicationWizard builds the arguments, waits for the process, reads and removes the output
// file, and only then judges the result. ParseWizardOutput goes by line position rather than by
// label, and shortens paths under the working directory. Problems are collected in the returned
// step for the caller to show.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Trimmed(std::string_view text) {
  // Lines are split at "\n" only, so the "\r" of a Windows line ending is removed here.
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// The file relative to the working directory when it lies under it.
std::string UnderWorkingDirectory(const std::string& file, const std::string& workingDirectory) {
  std::string upper = Upper(file), base = Upper(workingDirectory);
  while (base.size() > 3 && base.back() == '\\') base.pop_back();
  if (!base.empty() && upper.size() > base.size() && upper.compare(0, base.size(), base) == 0) {
    std::string rest = upper.substr(base.size());
    // The match must end at a folder boundary: under "C:\WORK", "C:\WORK\A.C" gives "A.C", while
    // "C:\WORK2\A.C" keeps its full path.
    if (rest[0] == '\\') return rest.substr(1);
  }
  return upper;
}

}  // namespace

std::vector<std::string> WizardArguments(std::uint32_t frame, const std::string& name, const std::string& workingDirectory,
                                         const std::string& outputFile, TargetKind kind) {
  std::vector<std::string> args{"/vexal:" + std::to_string(frame), "/prjname:" + name, "/prjpath:" + workingDirectory,
                                "/out:" + outputFile};
  if (kind == TargetKind::Dll) args.emplace_back("/dll");
  else if (kind == TargetKind::Console) args.emplace_back("/console");
  return args;
}

WizardOutput ParseWizardOutput(std::string_view text, const std::string& workingDirectory) {
  WizardOutput out;
  text = text.substr(0, std::min(text.size(), kWizardOutputLimit));
  std::size_t start = 0;
  for (int line = 0; line < 3 && start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    std::string_view row = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    // The first colon ends the label, so a drive letter's colon stays in the value: "File: C:\A.C"
    // gives "C:\A.C".
    std::size_t colon = row.find(':');
    std::string value = colon == std::string_view::npos ? std::string() : Trimmed(row.substr(colon + 1));
    // An empty value still uses up its line, so a file on the second line is not taken for the
    // name when the first is blank.
    if (value.empty()) continue;
    if (line == 0) out.projectName = value;
    else out.files.push_back(UnderWorkingDirectory(value, workingDirectory));
  }
  return out;
}

WizardStep RunApplicationWizard(ProcessRunner& runner, FileSystem& files, const WizardRequest& request) {
  WizardStep step;
  step.projectName = request.name;
  ProcessSpec spec;
  spec.program = request.program;
  spec.args = WizardArguments(request.frame, request.name, request.workingDirectory, request.outputFile, request.kind);
  spec.hideWindow = false;
  ProcessResult result = runner.Run(spec);
  step.started = result.started;
  step.exitCode = result.exitCode;
  std::string text;
  // ReadFile returns true on failure. The file is read and removed before the start check, so no
  // output is left behind on the early returns.
  bool haveOutput = !files.ReadFile(request.outputFile, text);
  (void)files.Remove(request.outputFile);
  if (!result.started) {
    step.problems.push_back("Impossible to start the application wizard\n" + request.program +
                            (result.error.empty() ? std::string() : "\n" + result.error));
    return step;
  }
  // An exit code of 0 means the output is not used: the step keeps the requested name and an empty
  // file list.
  if (result.exitCode == 0 || !haveOutput) return step;
  WizardOutput out = ParseWizardOutput(text, request.workingDirectory);
  // A different name must pass ProjectNameProblem and not be in use already. A refused one is
  // reported, the requested name stays, and the wizard's files are still taken.
  if (!out.projectName.empty() && out.projectName != request.name) {
    std::string problem = ProjectNameProblem(out.projectName);
    if (problem.empty() &&
        std::find(request.knownProjects.begin(), request.knownProjects.end(), out.projectName) != request.knownProjects.end())
      problem = "This name ('" + out.projectName + "') is already used as a project name";
    if (problem.empty()) step.projectName = out.projectName;
    else step.problems.push_back("The application wizard's project name is not used:\n" + problem);
  }
  step.files = std::move(out.files);
  return step;
}

}  // namespace vexal::project
