// vexal-cli project export|import: the project file of a project kept in the registry, written
// and read by the same code as the IDE's Export and Import commands, with the same checks and
// refusals. What the IDE asks in a box is an option here: --overwrite for an existing project
// file, the new location as the import's second word.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "project/exchange/project_file.h"
#ifdef _WIN32
#include "platform/win32/registry_settings_store.h"
#endif

namespace {

using namespace vexal;

int Usage() {
  std::fprintf(stderr,
               "usage: vexal-cli project export NAME [-d FOLDER] [--overwrite]\n"
               "       vexal-cli project import FILE.prj FOLDER\n");
  return 2;
}

void Say(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

#ifdef _WIN32
// Information goes to standard output, while Say keeps errors and refusals on standard error.
void Inform(const std::string& text) { std::printf("%s\n", text.c_str()); }

// When the path cannot be made absolute, the empty result falls back to the text as given.
// Trailing separators are then cut, so "D:\work\" becomes "D:\work"; the limit of three characters
// keeps the root "C:\" whole, since "C:" alone would mean the current folder of that drive.
std::string Absolute(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path full = std::filesystem::absolute(path, ignored);
  std::string text = full.empty() ? path : full.string();
  while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

int WithRegistry(const std::vector<std::string>& args) {
  RegistrySettingsStore registry;
  bool overwrite = false;
  project::ExchangeContext c{registry, RealFileSystem()};
  c.showError = Say;
  c.showInformation = Inform;
  // Stands in for the IDE's question box. It holds overwrite by reference because the option is
  // read only later, in the export branch; a copy taken here would stay false. A refusal prints
  // the question with a hint.
  c.askYesNo = [&overwrite](const std::string& question) {
    if (!overwrite) Say(question + " Not overwritten: give --overwrite");
    return overwrite;
  };
  // Refers to the local registry store, which is declared before c and so outlives it.
  c.lastErrorCode = [&registry] { return registry.LastError(); };
  const std::string& verb = args[0];
  if (verb == "export") {
    std::string name, folder = ".";
    for (std::size_t i = 1; i < args.size(); ++i) {
      // A final -d without a folder fails the i + 1 test and, having a dash, cannot become the
      // name, so it ends in the usage text.
      if (args[i] == "-d" && i + 1 < args.size()) folder = args[++i];
      else if (args[i] == "--overwrite") overwrite = true;
      else if (name.empty() && !args[i].empty() && args[i][0] != '-') name = args[i];
      else return Usage();
    }
    if (name.empty()) return Usage();
    // The folder is checked as typed, before the export starts, so the message shows the user's
    // own words.
    if (!RealFileSystem().IsDirectory(folder)) {
      Say("The folder " + folder + " does not exist");
      return 2;
    }
    return project::ExportProject(c, name, Absolute(folder)) ? 0 : 2;
  }
  if (verb == "import") {
    if (args.size() != 3) return Usage();
    const std::string& file = args[1];
    std::string folder = Absolute(args[2]);
    if (!RealFileSystem().IsDirectory(folder)) {
      Say("The folder " + args[2] + " does not exist");
      return 2;
    }
    // The import asks for its folder through this callback; the answer is the command's last word,
    // already made absolute and checked, whatever the prompt says.
    c.chooseDirectory = [folder](const std::string&) { return std::optional<std::string>(folder); };
    std::optional<std::string> name = project::ImportProject(c, file);
    if (!name) return 2;
    Inform("Project " + *name + " imported into " + folder);
    return 0;
  }
  return Usage();
}
#endif

// The verb is checked before the platform split, so wrong arguments give the usage text on every
// system. WithRegistry relies on this check when it reads args[0].
int RunProject(const std::vector<std::string>& args) {
  if (args.empty() || (args[0] != "export" && args[0] != "import")) return Usage();
#ifdef _WIN32
  return WithRegistry(args);
#else
  Say("The projects are kept in the Windows registry: run vexal-cli.exe under Windows");
  return 2;
#endif
}

}  // namespace

VEXAL_CLI_COMMAND("project",
                  "project export NAME [-d FOLDER] [--overwrite] | import FILE.prj FOLDER   a project file from or into the registry",
                  RunProject);
