// vexal-cli functions FILE...: the function index of each file, one line per function:
// FILE<TAB>NAME<TAB>HEADLINE<TAB>ENDLINE, in text order, with the editor's choice of language
// by extension (a file of no known language lists nothing). ENDLINE is 0 when unknown.
#include <cstdio>
#include <string>

#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "command.h"
#include "platform/file_system.h"

namespace {

int RunFunctions(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: vexal-cli functions FILE...\n");
    return 2;
  }
  const vexal::LanguageList languages;
  int status = 0;
  for (const auto& path : args) {
    std::string bytes;
    if (auto err = vexal::RealFileSystem().ReadFile(path, bytes)) {
      std::fprintf(stderr, "vexal-cli functions: cannot read %s: %s\n", path.c_str(), err.message.c_str());
      status = 2;
      continue;
    }
    const vexal::LanguageDef* lang = languages.ForFileName(path);
    if (!lang) continue;
    vexal::analysis::TextLines lines(std::move(bytes), path);
    auto scan = vexal::analysis::FindFunctions(lines, *lang);
    for (const auto& m : scan.messages) std::fprintf(stderr, "%s\n", m.c_str());
    for (const auto& f : scan.functions)
      std::printf("%s\t%s\t%d\t%d\n", path.c_str(), f.name.c_str(), static_cast<int>(f.headLine),
                  static_cast<int>(f.endLineNumber));
  }
  return status;
}

}  // namespace

VEXAL_CLI_COMMAND("functions", "functions FILE...   list the functions of source files", RunFunctions);
