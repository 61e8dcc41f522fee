// vexal-cli decls FILE [--globals | --locals FUNCTION | --parameters FUNCTION | --prototypes]
//                       [-I DIR]... [--system]
// The declarations the editor finds in a C file: its global variables (also those of the files
// its quoted #include lines name, looked for beside FILE and in each -I folder; with --system
// also <...> files), the locals or the parameters of a function, or the prototype header.
#include <cstdio>
#include <ctime>
#include <string>

#include "analysis/declarations/declarations.h"
#include "analysis/scanner/function_list.h"
#include "analysis/scanner/recognisers.h"
#include "command.h"
#include "platform/file_system.h"

namespace {

using vexal::analysis::Declarator;

// Prints the declarations found in one C file. RunDecls settles the mode, loads the text, finds
// the functions once and gives them to the analysis that the mode asks for. Read turns a
// FileError, which is true on failure, into true on success, and serves both FILE and its include
// files. Exit 1 means there was no function to work on, 2 bad usage or an unreadable file.
bool Read(const std::string& path, std::string& bytes) { return !vexal::RealFileSystem().ReadFile(path, bytes); }

// "src/a.c" gives "src" and "a.c" gives ".". A file in the root gives an empty text, which still
// works because the include search adds the slash itself.
std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void PrintDeclarators(const std::vector<Declarator>& ds, bool withUses) {
  for (const auto& d : ds) {
    std::printf("%s:", d.name.c_str());
    for (const auto& w : d.words) std::printf(" %s", w.c_str());
    if (withUses) std::printf("  (uses %d)", d.uses);
    std::printf("\n");
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: vexal-cli decls FILE [--globals | --locals FUNCTION | --parameters FUNCTION | --prototypes] "
               "[-I DIR]... [--system]\n");
  return 2;
}

int RunDecls(const std::vector<std::string>& args) {
  std::string file, mode = "--globals", function;
  std::vector<std::string> folders;
  bool system = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // As the last word these options have no function name, fall through the other branches and
    // end in the usage. When several modes are given the last one wins.
    if ((a == "--locals" || a == "--parameters") && i + 1 < args.size()) {
      mode = a;
      function = args[++i];
    } else if (a == "--globals" || a == "--prototypes") {
      mode = a;
    } else if (a == "-I" && i + 1 < args.size()) {
      folders.push_back(args[++i]);
    } else if (a == "--system") {
      system = true;
    } else if (file.empty() && !a.empty() && a[0] != '-') {
      file = a;
    } else {
      // A second file name also ends up here, since file is already filled.
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  std::string bytes;
  if (!Read(file, bytes)) {
    std::fprintf(stderr, "vexal-cli decls: cannot read %s\n", file.c_str());
    return 2;
  }
  vexal::analysis::TextLines lines(std::move(bytes), file);
  const auto functions = vexal::analysis::FindCFunctions(lines).functions;
  if (mode == "--globals") {
    // Put in front so that a header beside FILE wins over one of the same name in an -I folder.
    folders.insert(folders.begin(), Folder(file));
    // Answers with the first folder that has the file. Nothing is returned for a <...> name
    // without --system, or for a file that cannot be read.
    auto includes = [&](const std::string& name, bool quoted) -> std::optional<vexal::analysis::IncludedFile> {
      if (!quoted && !system) return std::nullopt;
      for (const auto& dir : folders) {
        const std::string path = dir + "/" + name;
        std::string text;
        if (Read(path, text)) return vexal::analysis::IncludedFile{path, vexal::analysis::TextLines(std::move(text))};
      }
      return std::nullopt;
    };
    for (const auto& g : vexal::analysis::FindGlobals(lines, file, functions, includes))
      std::printf("%s:%d:%d %s\t%s\n", g.path.c_str(), g.lineNumber, g.column, g.name.c_str(), g.declaration.c_str());
    return 0;
  }
  if (mode == "--prototypes") {
    if (functions.empty()) {
      std::fprintf(stderr, "%s\n", vexal::analysis::kNoFunctionsText);
      return 1;
    }
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    char date[64];
    // tm_year counts from 1900 and tm_mon from 0. Fields are not padded, so 7 March 2024, 09:05:00
    // becomes "2024.3.7.9.5.0".
    std::snprintf(date, sizeof date, "%d.%d.%d.%d.%d.%d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour,
                  t->tm_min, t->tm_sec);
    std::string output = file;
    const auto dot = output.find_last_of('.');
    // "src/a.c" becomes "src/a.h". The name is only passed to PrototypeHeader; the header text
    // itself goes to stdout.
    output = (dot == std::string::npos ? output : output.substr(0, dot)) + ".h";
    std::printf("%s", vexal::analysis::PrototypeHeader(lines, functions, file, output, date, {}).c_str());
    return 0;
  }
  for (const auto& f : functions) {
    // The first function with the name is used, and the return at the end of the loop body skips
    // later ones.
    if (f.name != function) continue;
    if (mode == "--locals")
      PrintDeclarators(vexal::analysis::FindLocals(lines, f), true);
    else
      PrintDeclarators(vexal::analysis::FindParameters(lines, f, [](const std::string& e) {
                         // Problems in the parameter list go to stderr and leave the exit code at
                         // 0.
                         std::fprintf(stderr, "%s\n", e.c_str());
                       }),
                       false);
    return 0;
  }
  std::fprintf(stderr, "%s\n", vexal::analysis::kFunctionNotFoundText);
  return 1;
}

}  // namespace

VEXAL_CLI_COMMAND("decls", "decls FILE [--globals|--locals F|--parameters F|--prototypes]   C declarations", RunDecls);
