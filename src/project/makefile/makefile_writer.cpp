// The makefile writer's steps around the composition of the text.
#include "project/makefile/makefile_writer.h"

#include "project/makefile/makefile_text.h"
#include "project/makefile/source_names.h"

namespace vexal::project {
namespace {

// Brings a project record to the point where its makefile can be composed, then writes the text
// into the make folder. GenerateMakefile drives the steps: settle the make folder, fill gaps in
// the record, collect dependency lines, compose, set a foreign makefile aside, write. They change
// one record in place, so later steps rely on earlier ones and changes stay even when generation
// fails. Tell skips a callback that is not set. The read, create, rename and write calls on the
// file system return true on failure.
void Tell(const std::function<void(const std::string&)>& to, const std::string& text) {
  if (to) to(text);
}

std::string BaseOfProjectName(const std::string& name) { return BaseName(name); }

// Empty include folders, source folder and diagnostics file get their defaults.
void CheckBeforeWriting(ProjectRecord& p, MakefileContext& c) {
  ProjectState& s = p.stored.state;
  // Includes must be set before FindDependencies splits them, and the source folder before
  // SourcePath joins it to a file name.
  if (s.includes.empty()) s.includes = c.compilerRoot + "\\include";
  if (s.sourcesDir.empty()) s.sourcesDir = s.projectPath;
  if (s.errorFile.empty())
    s.errorFile = (s.makeDir.empty() ? std::string(".") : s.makeDir) + "\\" + BaseOfProjectName(s.name) + ".err";
  if (!s.sourcesDir.empty() && EqualNoCase(s.sourcesDir, c.compilerRoot + "\\bin"))
    Tell(c.showInformation, "Warning:\nPlease do not use " + s.sourcesDir + " to put your sources");
}

// Adds libf77.lib once.
void AddFortranLibrary(ProjectRecord& p, const MakefileContext& c) {
  std::string& libs = p.stored.state.libraries;
  if (libs.empty()) {
    libs = "libf77.lib";
    return;
  }
  // The library may be listed with its path, so the compiler's lib folder is cut off before
  // comparing: with root "C:\vx", "c:\VX\lib\LIBF77.LIB" becomes "libf77.lib" and nothing is
  // added.
  std::string prefix = LowerAscii(c.compilerRoot + "\\lib\\");
  for (const auto& word : SplitArguments(libs)) {
    std::string w = LowerAscii(word);
    if (w.rfind(prefix, 0) == 0) w = w.substr(prefix.size());
    if (w == "libf77.lib") return;
  }
  libs += " libf77.lib";
}

// The target name gets the kind's extension; an empty one is made from the project name.
void NameTarget(ProjectRecord& p) {
  ProjectState& s = p.stored.state;
  std::string ext = TargetExtension(p.kind());
  if (s.exe.empty()) s.exe = BaseOfProjectName(s.name) + ext;
  else if (s.exe.find('.') == std::string::npos) s.exe += ext;
  // A static library's name is rebuilt whatever it was: "out\app.dll" becomes "app.lib", since
  // WithExtension drops the folder along with the old extension.
  if (p.kind() == TargetKind::StaticLibrary) s.exe = WithExtension(s.exe, ".lib");
}

// Every file the writer has no rule for needs a file processor.
bool EnsureProcessors(ProjectRecord& p, MakefileContext& c) {
  for (const auto& f : p.stored.data.files) {
    if (RoleOf(p, f.name) != SourceRole::Unknown) continue;
    Tell(c.showInformation, "I do not know how to handle " + f.name +
                                "\nPlease define how it should be handled in the makefile");
    std::optional<FileProcessorEntry> fp = c.askFileProcessor ? c.askFileProcessor(f.name) : std::nullopt;
    if (!fp) {
      Tell(c.showError, "Cannot generate the makefile");
      return false;
    }
    p.stored.state.fileProcessors.push_back(std::move(*fp));
    // The new entry has to cover this very file, so the role is looked up again. Once added, it
    // may also settle later files without another question.
    if (RoleOf(p, f.name) == SourceRole::Unknown) {
      Tell(c.showError, "Cannot generate the makefile");
      return false;
    }
  }
  return true;
}

std::vector<std::optional<std::vector<std::string>>> FindDependencies(const ProjectRecord& p, MakefileContext& c) {
  const auto& files = p.stored.data.files;
  std::vector<std::optional<std::vector<std::string>>> result(files.size());
  if (!c.dependencies) return result;
  std::vector<std::string> sources;
  std::vector<std::size_t> indexes;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!NeedsDependencies(p, i)) continue;
    sources.push_back(SourcePath(p.stored.state.sourcesDir, files[i].name));
    // Maps each run back to its file: if files 0 and 2 need dependencies, indexes is {0, 2} and
    // the second run fills result[2].
    indexes.push_back(i);
  }
  auto runs = c.dependencies->Find(sources, SplitIncludes(p.stored.state.includes));
  // The first failure ends the dependency lines for this and every later file, as if the runs
  // had gone one after the other.
  for (std::size_t k = 0; k < runs.size() && k < indexes.size(); ++k) {
    Tell(c.progress, files[indexes[k]].name);
    if (runs[k].failed) {
      Tell(c.showError, DependencyFailureText(runs[k]));
      Tell(c.output, "Dependencies are left out of the makefile from " + files[indexes[k]].name + " on");
      break;
    }
    if (runs[k].ran) result[indexes[k]] = runs[k].lines;
  }
  return result;
}

bool EnsureMakeFolder(const ProjectRecord& p, MakefileContext& c) {
  const std::string& dir = p.stored.state.makeDir;
  if (c.files.IsDirectory(dir)) return true;
  if (!c.askYesNo || !c.askYesNo("Directory " + dir + " does not exist. Create it?")) return false;
  if (c.files.MakeDirectory(dir)) {
    Tell(c.showError, "Impossible to create " + dir);
    return false;
  }
  return true;
}

// An existing makefile of another origin is kept as Makefile.old.
void KeepForeignMakefile(const std::string& dir, MakefileContext& c) {
  std::string path = dir + "\\Makefile";
  std::string bytes;
  if (c.files.ReadFile(path, bytes)) return;
  // The signature is 16 characters long, so only the start of the file is compared; a shorter or
  // empty makefile does not match and is renamed.
  if (bytes.compare(0, 16, kMakefileSignature) == 0) return;
  std::string old = path + ".old";
  (void)c.files.Remove(old);
  if (!c.files.Rename(path, old)) Tell(c.showError, dir + "\\Makefile renamed to " + dir + "\\Makefile.old");
}

// The in-progress mark and the progress display end with the generation, whatever its outcome.
class GenerationMark {
 public:
  explicit GenerationMark(MakefileContext& c) : c_(c) {}
  ~GenerationMark() { Tell(c_.progress, ""); }
  GenerationMark(const GenerationMark&) = delete;
  GenerationMark& operator=(const GenerationMark&) = delete;

 private:
  MakefileContext& c_;
};

}  // namespace

bool ChooseMakeFolder(ProjectRecord& p, MakefileContext& c) {
  ProjectState& s = p.stored.state;
  if (!s.makeDir.empty()) return true;
  if (s.sourcesDir.empty()) s.sourcesDir = c.currentDirectory;
  std::string base = s.sourcesDir;
  std::string candidate = base + "\\ocm";
  int number = 0;
  while (c.files.Exists(candidate)) {
    // With ocm and ocm1 taken, number reaches 2 and ocm2 is tried; the ninth increment gives up,
    // once ocm and ocm1 to ocm8 were all found.
    if (++number > 8) {
      Tell(c.showError, "Impossible to create a project subdir in\n" + base);
      return false;
    }
    candidate = base + "\\ocm" + std::to_string(number);
  }
  if (c.files.MakeDirectory(candidate)) {
    Tell(c.showError, "Impossible to create a project subdir in\n" + base);
    return false;
  }
  if (number > 0) Tell(c.showInformation, "Project directory is:\n" + candidate);
  s.makeDir = candidate;
  return true;
}

bool ApplyMakeDefaults(ProjectRecord& p, MakefileContext& c) {
  // Comes first because the new folder goes under the source folder as it was, before that is
  // reset to the current directory, and because the debug folder and diagnostics file use it. On
  // failure hasMakeSettings is not set.
  if (!ChooseMakeFolder(p, c)) return false;
  ProjectState& s = p.stored.state;
  s.hasMakeSettings = true;
  s.makeName = c.compilerRoot + "\\bin\\make.exe";
  s.makeArgs.clear();
  s.compilerFlags |= kDebugInfo;
  if (p.kind() == TargetKind::Dll) p.entryName = "LibMain";
  s.dbgDir = s.makeDir;
  s.sourcesDir = c.currentDirectory;
  s.errorFile = (s.makeDir.empty() ? std::string(".") : s.makeDir) + "\\" + BaseOfProjectName(s.name) + ".err";
  s.includes = c.familyIncludePath;
  s.exe = BaseOfProjectName(s.name) + TargetExtension(p.kind());
  // A target without ".exe" in its name leaves dbgExeName unchanged.
  if (s.exe.find(".exe") != std::string::npos) s.dbgExeName = s.exe;
  s.debuggerArguments.clear();
  return true;
}

ComposedMakefile PrepareAndCompose(ProjectRecord& p, MakefileContext& c) {
  ProjectState& s = p.stored.state;
  CheckBeforeWriting(p, c);
  bool fortran = false;
  for (const auto& f : p.stored.data.files) fortran = fortran || FileType(f.name) == "f";
  if (fortran) AddFortranLibrary(p, c);
  NameTarget(p);
  // Settled ahead of the dependency runs, so a file without a rule stops the work before any run
  // starts.
  if (!EnsureProcessors(p, c)) return {{}, {}, "Cannot generate the makefile"};
  MakefileInputs inputs{c.compilerRoot, s.makeDir, FindDependencies(p, c)};
  ComposedMakefile made = ComposeMakefile(p, inputs);
  for (const auto& notice : made.notices) Tell(c.showInformation, notice);
  if (!made.problem.empty()) Tell(c.showError, made.problem + "\nCannot generate the makefile");
  return made;
}

bool GenerateMakefile(ProjectRecord& p, MakefileContext& c) {
  GenerationMark mark(c);
  ProjectState& s = p.stored.state;
  Tell(c.progress, "Building makefile for " + s.name);
  // Existing settings are kept: then only an empty make folder is chosen, without resetting the
  // make, debugger and target values.
  if (!s.hasMakeSettings) {
    if (!ApplyMakeDefaults(p, c)) return false;
  } else if (!ChooseMakeFolder(p, c)) {
    return false;
  }
  if (!EnsureMakeFolder(p, c)) return false;
  ComposedMakefile made = PrepareAndCompose(p, c);
  // Leaving here keeps the makefile on disk as it is, since it is not renamed or written until the
  // text is complete.
  if (!made.problem.empty()) return false;
  std::string path = s.makeDir + "\\Makefile";
  // The order matters: a window holding the file is closed before the file is renamed or replaced,
  // and a foreign makefile is moved away before the new one takes its path.
  if (c.closeDocument) c.closeDocument(path);
  KeepForeignMakefile(s.makeDir, c);
  if (c.files.WriteFileAtomic(path, made.text)) {
    Tell(c.showError, "Impossible to open\n" + path + "\nfor writing");
    return false;
  }
  return true;
}

}  // namespace vexal::project
