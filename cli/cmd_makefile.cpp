// vexal-cli makefile: writes the makefile the IDE would write for a project file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command.h"
#include "platform/file_system.h"
#include "platform/process_runner.h"
#include "platform/settings_store.h"
#include "project/exchange/project_file.h"
#include "project/makefile/makefile_writer.h"
#include "project/makefile/source_names.h"
#include "shell/settings/settings_session.h"

namespace {

using namespace vexal;

int Usage() {
  std::fprintf(stderr, "usage: vexal-cli makefile PROJECT.prj [-o FILE] [--compiler-root DIR] [--no-dependencies] [--jobs N]\n");
  return 2;
}

void Say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

// The compiler root from "<root>\bin\make.exe".
std::string RootFromMakeName(const std::string& makeName) {
  std::string lower = project::LowerAscii(makeName);
  // The search runs on the lower case copy and the cut is made in the original, so "\BIN\" matches
  // and the root keeps its spelling. The last match counts: "C:\bin\OCM\bin\make.exe" gives
  // "C:\bin\OCM". Without a match the empty result tells the caller that the root is unknown.
  auto at = lower.rfind("\\bin\\");
  return at == std::string::npos ? std::string() : makeName.substr(0, at);
}

int RunMakefile(const std::vector<std::string>& args) {
  std::string input, output, root;
  bool dependencies = true;
  // A value from --jobs is raised to at least 1 before the cast to unsigned: atoi gives 0 for a
  // word that is no number, and -1 would otherwise become a huge count.
  unsigned jobs = 8;
  // An option that lacks its value fails the i + 1 test, and its leading dash keeps it from being
  // taken as the input, so it falls through to the usage text. So does a second bare word, since
  // input is already filled.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[++i];
    else if (args[i] == "--compiler-root" && i + 1 < args.size()) root = args[++i];
    else if (args[i] == "--no-dependencies") dependencies = false;
    else if (args[i] == "--jobs" && i + 1 < args.size()) jobs = static_cast<unsigned>(std::max(1, std::atoi(args[++i].c_str())));
    else if (!args[i].empty() && args[i][0] != '-' && input.empty()) input = args[i];
    else return Usage();
  }
  if (input.empty()) return Usage();
  FileSystem& fs = RealFileSystem();
  std::string bytes;
  if (FileError e = fs.ReadFile(input, bytes)) {
    Say("Impossible to open " + input + ": " + e.message);
    return 2;
  }
  project::ParsedProjectFile parsed = project::ParseProjectFile(bytes);
  if (!parsed.problem.empty()) {
    Say(parsed.problem);
    return 2;
  }
  // The loader reads from a settings store, so the values of the project file are put into one
  // held in memory, under the project's own key. Nothing is written to the settings of the
  // machine.
  MemorySettingsStore store;
  // Set before the project is loaded, so it depends on --compiler-root alone; a root found later
  // from makeName does not change it.
  store.Set(kCompilerKey, "includepath", root.empty() ? "C:\\OCM\\include" : root + "\\include");
  std::string key = std::string(kRootKey) + "\\" + parsed.projectName;
  for (const auto& [name, value] : parsed.values) store.Set(key, name, value);
  SettingsContext settings{store, fs};
  project::ProjectRecord record;
  if (!project::LoadProjectRecord(settings, parsed.projectName, record)) {
    Say("Impossible to open project " + parsed.projectName);
    return 2;
  }
  const ProjectState& s = record.stored.state;
  if (!s.hasMakeSettings || s.makeDir.empty()) {
    Say("Project " + s.name + " has no make folder yet: open it once in Vexal");
    return 2;
  }
  // The option wins; the project's own make program is consulted only when no root was given.
  if (root.empty()) root = RootFromMakeName(s.makeName);
  if (root.empty()) {
    Say("The compiler root is not known: give --compiler-root");
    return 2;
  }
#ifndef _WIN32
  dependencies = false;  // the compiler runs only on Windows
#endif
  // The make folder comes from the project file and need not exist here; the current folder then
  // takes the temporary files.
  std::string tempFolder = fs.IsDirectory(s.makeDir) ? s.makeDir : ".";
  // Built even when dependencies are off, and outside the if, because context keeps its address
  // and PrepareAndCompose runs later.
  project::CompilerDependencyFinder finder(RealProcessRunner(), fs, root, tempFolder, jobs);
  project::MakefileContext context{fs, root, root + "\\include", "."};
  if (dependencies) context.dependencies = &finder;
  context.showError = Say;
  context.showInformation = Say;
  context.output = Say;
  project::ComposedMakefile made = project::PrepareAndCompose(record, context);
  if (!made.problem.empty()) return 1;
  // Without -o the text goes to Makefile in the project's make folder; "-o -" sends it to standard
  // output, where a short write exits with 2.
  if (output.empty() || output == "-") {
    if (output.empty()) output = s.makeDir + "\\Makefile";
    else return std::fwrite(made.text.data(), 1, made.text.size(), stdout) == made.text.size() ? 0 : 2;
  }
  if (FileError e = fs.WriteFileAtomic(output, made.text)) {
    Say("Impossible to open\n" + output + "\nfor writing");
    return 2;
  }
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("makefile", "makefile PROJECT.prj [-o FILE] [--compiler-root DIR] [--no-dependencies]   write the project's makefile", RunMakefile);
