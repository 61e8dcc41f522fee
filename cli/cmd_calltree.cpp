// vexal-cli calltree FILE... FUNCTION: the call tree of FUNCTION over the functions of the files,
// as indented text (two blanks a level); a function already on the path is marked recursive and
// one expanded earlier in the tree "(see above)".
#include <cstdio>
#include <string>

#include "analysis/calltree/function_tree.h"
#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "command.h"
#include "platform/file_system.h"

namespace {

int RunCalltree(const std::vector<std::string>& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: vexal-cli calltree FILE... FUNCTION\n");
    return 2;
  }
  const vexal::LanguageList languages;
  std::vector<vexal::analysis::TextLines> sources;
  std::vector<std::vector<vexal::analysis::FunctionEntry>> indexes;
  sources.reserve(args.size() - 1);
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    std::string bytes;
    if (auto err = vexal::RealFileSystem().ReadFile(args[i], bytes)) {
      std::fprintf(stderr, "vexal-cli calltree: cannot read %s: %s\n", args[i].c_str(), err.message.c_str());
      return 2;
    }
    const vexal::LanguageDef* lang = languages.ForFileName(args[i]);
    sources.emplace_back(std::move(bytes), args[i]);
    indexes.push_back(lang ? vexal::analysis::FindFunctions(sources.back(), *lang).functions
                           : std::vector<vexal::analysis::FunctionEntry>{});
    vexal::analysis::CollectCalls(sources.back(), indexes.back());
  }
  vexal::analysis::FunctionIndexes view;
  for (const auto& index : indexes) view.push_back(&index);
  const auto build = vexal::analysis::BuildFunctionTree(args.back(), view);
  if (build.error == vexal::analysis::kNoCalleesMessage) {
    std::printf("%s", vexal::analysis::TreeAsText(build.tree).c_str());
    std::fprintf(stderr, "%s\n", build.error.c_str());
    return 0;
  }
  if (!build.Ok()) {
    std::fprintf(stderr, "%s\n", build.error.c_str());
    return 2;
  }
  std::printf("%s", vexal::analysis::TreeAsText(build.tree).c_str());
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("calltree", "calltree FILE... FUNCTION   the call tree of a function", RunCalltree);
