// vexal-cli metrics FILE [FUNCTION]: the figures of the analysis dialog for every function of a
// C file (or the one named), a "label: value" line each, and the identifiers the function uses.
#include <cstdio>
#include <string>

#include "analysis/metrics/function_metrics.h"
#include "analysis/metrics/metrics_texts.h"
#include "analysis/scanner/function_list.h"
#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "command.h"
#include "platform/file_system.h"

namespace {

void PrintMetrics(const vexal::analysis::FunctionMetrics& m) {
  for (const auto& [label, value] : vexal::analysis::AnalysisFields(m)) std::printf("%s: %s\n", label.c_str(), value.c_str());
  std::printf("Identifiers:");
  for (const auto& id : m.identifiers) std::printf(" %s", id.c_str());
  std::printf("\n");
}

int RunMetrics(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: vexal-cli metrics FILE [FUNCTION]\n");
    return 2;
  }
  std::string bytes;
  if (auto err = vexal::RealFileSystem().ReadFile(args[0], bytes)) {
    std::fprintf(stderr, "vexal-cli metrics: cannot read %s: %s\n", args[0].c_str(), err.message.c_str());
    return 2;
  }
  const vexal::LanguageList languages;
  const vexal::LanguageDef* lang = languages.ForFileName(args[0]);
  // A file with an unknown extension is measured as C, where the functions command would skip it.
  if (!lang) lang = languages.C();
  // Takes over the bytes, which are not used again. The lines serve twice, for finding the
  // functions and then for measuring each one, so they must live until the loop ends.
  vexal::analysis::TextLines lines(std::move(bytes), args[0]);
  const auto scan = vexal::analysis::FindFunctions(lines, *lang);
  if (scan.functions.empty()) {
    std::fprintf(stderr, "%s\n", vexal::analysis::kNoFunctionsText);
    return 1;
  }
  int shown = 0;
  for (const auto& f : scan.functions) {
    // The name must match exactly, including case. The loop does not stop at a match, so functions
    // that share the name are all printed.
    if (args.size() == 2 && f.name != args[1]) continue;
    // The old value is tested, which puts an empty line between functions but none before the
    // first. Counting before the measurement means that a named function without figures gets its
    // own message and exit code 0, not the "not found" answer.
    if (shown++) std::printf("\n");
    if (auto m = vexal::analysis::MeasureFunction(lines, f, *lang))
      PrintMetrics(*m);
    else
      std::printf("%s\n", vexal::analysis::EmptyFunctionMessage(f.name).c_str());
  }
  if (shown == 0) {
    std::fprintf(stderr, "%s\n", vexal::analysis::kFunctionNotFoundText);
    return 1;
  }
  return 0;
}

}  // namespace

VEXAL_CLI_COMMAND("metrics", "metrics FILE [FUNCTION]   the measures of a file's functions", RunMetrics);
