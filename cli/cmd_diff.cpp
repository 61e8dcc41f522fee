// vexal-cli diff: compares two files (or two folders) with the comparison engine and prints
// the edit script, a report or a patch; applies patches.
#include <cstdio>
#include <string>
#include <vector>

#include "editor/language/language.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "cli_io.h"
#include "command.h"
#include "platform/file_system.h"
#include "utils/compare/diff_engine.h"
#include "utils/compare/directory_compare.h"
#include "utils/compare/edit_script.h"
#include "utils/compare/function_changes.h"
#include "utils/compare/merge.h"
#include "utils/compare/patch.h"
#include "utils/compare/report.h"

namespace {

using namespace vexal;
using cli::CliPrompt;
using cli::NowAsCmsDate;
using cli::WriteStdout;

// Compares two files or folders, or makes, merges and applies patches. RunDiff reads the whole
// command line first and then takes the first mode that fits, in the order apply, patch, merge,
// folders, two files. Two files are split into lines and compared once, and that result feeds the
// function list, the report or the plain edit script. Comparisons return 0 for no difference,
// while bad usage and failures return 2.
int Usage() {
  std::fprintf(stderr,
               "usage: vexal-cli diff [--ignore-blanks] [--ignore-case] A B\n"
               "       vexal-cli diff --report [--output FILE] A B\n"
               "       vexal-cli diff --functions A B\n"
               "       vexal-cli diff --merge OUTPUT --take LR... A B [--yes]\n"
               "       vexal-cli diff --patch OUTPUT A B\n"
               "       vexal-cli diff --apply PATCH SOURCE OUTPUT [--yes]\n");
  return 2;
}

int RunDiff(const std::vector<std::string>& args) {
  compare::DiffOptions options;
  bool report = false, yes = false, functions = false;
  std::string output, patch, apply, merge, take;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value even if it starts with a dash, and moves i past it; false
    // means the command line ended.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--ignore-blanks" || a == "-b")
      options.ignoreBlanks = true;
    else if (a == "--ignore-case" || a == "-i")
      options.ignoreCase = true;
    else if (a == "--report")
      report = true;
    else if (a == "--yes")
      yes = true;
    else if (a == "--functions")
      functions = true;
    else if (a == "--merge") {
      if (!value(merge)) return Usage();
    } else if (a == "--take") {
      if (!value(take)) return Usage();
    }
    else if (a == "--output" || a == "-o") {
      if (!value(output)) return Usage();
    } else if (a == "--patch") {
      if (!value(patch)) return Usage();
    } else if (a == "--apply") {
      if (!value(apply)) return Usage();
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      // A lone "-" also arrives here and counts as a file name, since an option needs at least two
      // characters.
      files.push_back(a);
    }
  }
  FileSystem& fs = RealFileSystem();
  CliPrompt prompt(yes);
  // Comes first because the two names mean something else here: the source to patch and the
  // output, not two files to compare.
  if (!apply.empty()) {
    if (files.size() != 2) return Usage();
    return compare::ApplyPatch(fs, prompt, apply, files[0], files[1]) ? 0 : 2;
  }
  if (files.size() != 2) return Usage();
  // WritePatch's result is the exit code as it stands, unlike the true or false of ApplyPatch and
  // MergeFiles.
  if (!patch.empty()) return compare::WritePatch(fs, prompt, files[0], files[1], patch);
  if (!merge.empty()) {
    // One letter per change in order: L keeps file 1's lines, R takes file 2's.
    std::vector<compare::MergeSide> decisions;
    // "LRl" gives left, right, left. Any other letter ends in the usage before the output file is
    // touched.
    for (char c : take) {
      if (c != 'L' && c != 'R' && c != 'l' && c != 'r') return Usage();
      decisions.push_back(c == 'R' || c == 'r' ? compare::MergeSide::Right : compare::MergeSide::Left);
    }
    return compare::MergeFiles(fs, prompt, files[0], files[1], merge, decisions) ? 0 : 2;
  }

  // One folder is enough to come this way; CompareDirectories then reports a pair that does not
  // fit together.
  if (fs.IsDirectory(files[0]) || fs.IsDirectory(files[1])) {
    compare::DirectoryComparison d = compare::CompareDirectories(fs, files[0], "*.*", files[1], "*.*");
    if (!d.error.empty()) {
      prompt.ShowError(d.error);
      return 2;
    }
    std::string text;
    for (const auto& n : d.onlyFirst) text += "only in " + files[0] + ": " + n + "\n";
    for (const auto& n : d.onlySecond) text += "only in " + files[1] + ": " + n + "\n";
    // Starts at 1 when a name exists on one side only. Later steps raise it and never lower it, so
    // a 2 from one pair survives the pairs after it.
    int status = d.onlyFirst.empty() && d.onlySecond.empty() ? 0 : 1;
    for (const auto& n : d.both) {
      std::string a, b;
      std::string pa = files[0] + "/" + n, pb = files[1] + "/" + n;
      // The listing is upper-cased; look the names up as they are on disk.
      std::vector<DirEntry> entries;
      // Handles both sides with the same code; comparing the pointer with &pa tells which folder
      // to list. If no entry matches, the path keeps the upper-cased name.
      for (auto* side : {&pa, &pb}) {
        const std::string& dir = side == &pa ? files[0] : files[1];
        IgnoreFailure(fs.ListDirectory(dir, entries));  // an unreadable folder lists nothing
        for (const auto& e : entries) {
          std::string upper;
          // Folds only the letters a to z, by subtracting 32, so "read.me" matches "READ.ME" and
          // other characters have to be equal as they are.
          for (char c : e.name) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
          if (upper == n) *side = dir + "/" + e.name;
        }
      }
      // A pair that cannot be read is noted in the listing and the remaining pairs are still
      // compared.
      if (fs.ReadFile(pa, a) || fs.ReadFile(pb, b)) {
        text += "cannot read " + n + "\n";
        status = 2;
        continue;
      }
      compare::Lines la = compare::SplitLines(a), lb = compare::SplitLines(b);
      compare::DiffResult r = compare::CompareLines(la, lb, options);
      text += (r.code == 0 ? "same: " : "differ: ") + n + "\n";
      if (r.code != 0 && status == 0) status = 1;
      // Reports for folders need an output file; with --report alone only the same and differ
      // lines are printed.
      if (r.code == 1 && report && !output.empty()) {
        // Each differing pair is appended to the one report.
        compare::ReportInput in{pa, pb, &la, &lb, &r.changes, NowAsCmsDate()};
        if (compare::WriteReport(fs, prompt, output, in) != 0) status = 2;
      }
    }
    WriteStdout(text);
    return status;
  }

  std::string a, b;
  if (FileError e = fs.ReadFile(files[0], a)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, files[0]));
    return 2;
  }
  if (FileError e = fs.ReadFile(files[1], b)) {
    prompt.ShowError(FormatMessageText(msg::kFileNotFound, files[1]));
    return 2;
  }
  compare::Lines la = compare::SplitLines(a), lb = compare::SplitLines(b);
  compare::DiffResult r = compare::CompareLines(la, lb, options);
  // A negative code means that the comparison itself failed, so r.changes must not be used.
  if (r.code < 0) {
    prompt.ShowError(r.error);
    return 2;
  }
  if (functions) {
    // The functions of file 2 that hold a change, and the changes outside every function.
    const LanguageList languages;
    // Stays empty when no language is known for file 2's name, and ClassifyChanges then has no
    // function to assign a change to.
    std::vector<compare::FunctionSpan> spans;
    if (const LanguageDef* lang = languages.ForFileName(files[1])) {
      analysis::TextLines source(b, files[1]);
      // Both ends are moved up by one, so a function at 4 to 9 becomes the span 5 to 10. One whose
      // end was not found is left out, having no range to compare with.
      for (const auto& f : analysis::FindFunctions(source, *lang).functions)
        if (f.HasEnd()) spans.push_back({f.name, f.startLine + 1, f.endLine + 1});
    }
    compare::FunctionChanges fc = compare::ClassifyChanges(r.changes, spans);
    std::string text = "Modified functions\n";
    for (const auto& name : fc.modified) text += "  " + name + "\n";
    text += "Modifications outside functions\n";
    for (int line : fc.outsideLines) text += "  " + std::to_string(line) + " " + files[1] + "\n";
    WriteStdout(text);
    return r.code;
  }
  if (report) {
    // The input holds pointers to la, lb and r.changes, so these have to live until the report has
    // been written.
    compare::ReportInput in{files[0], files[1], &la, &lb, &r.changes, NowAsCmsDate()};
    // With an output file the comparison's code is returned only if writing succeeded.
    if (!output.empty()) return compare::WriteReport(fs, prompt, output, in) == 0 ? r.code : 2;
    bool truncated = false;
    WriteStdout(compare::FormatReport(in, truncated));
    // Said after the report, because FormatReport sets the flag while it builds the text.
    if (truncated) prompt.ShowInfo("Too many changes. Only the first 200 lines will be shown");
    return r.code;
  }
  // Reached when no other form of output was asked for.
  WriteStdout(compare::FormatEditScript(r.changes, lb));
  return r.code;
}

}  // namespace

VEXAL_CLI_COMMAND("diff", "diff [-b] [-i] [--report [-o FILE] | --functions | --merge OUT --take LR.. | --patch OUT | --apply PATCH] A B   compare two files or folders", RunDiff);
