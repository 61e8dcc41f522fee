// Function history; see function_history.h.
#include "cms/views/function_history.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <map>
#include <set>

#include "editor/language/language.h"
#include "editor/language/line_source.h"
#include "analysis/scanner/recognisers.h"
#include "cms/archive/cms_reader.h"
#include "cms/archive/line_ends.h"
#include "cms/archive/revision_builder.h"
#include "cms/archive/revision_number.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/semaphore.h"
#include "cms/ops/working_text.h"

namespace vexal::cms {

// Rebuilds a file's revisions, cuts one function out of each and compares neighbouring texts to
// find where it changed. RevisionsOnwards picks the revisions, ExtractFunction takes the text from
// each, and TraceFunction pairs the results, with the working text last when there is one.
// TraceFunctionOfFile does this for a file on disk: it checks the module name and the semaphore
// before it reads and parses the CMS file. Errors come back in the result, whose ok turns true
// only at the very end.
std::vector<std::string> RevisionsOnwards(const CmsArchive& a, const std::string& from) {
  std::vector<std::string> line;
  if (a.head.empty()) return line;
  if (from.empty() || CountFields(from) <= 2) {
    // The trunk, newest first from the head, then turned round.
    for (const CmsDelta* d = a.Find(a.head); d && line.size() <= a.deltas.size(); d = a.Find(d->next)) {
      // The size test in the loop ends the walk even if the next links run in a circle.
      line.push_back(d->number);
      // With head 1.4 and from 1.2 the walk collects 1.4, 1.3, 1.2 and stops; reversed, that is
      // 1.2, 1.3, 1.4.
      if (!from.empty() && d->number == from) break;
    }
    // The walk ended without meeting the revision asked for, so it is not on the trunk.
    // TraceFunction reports the empty result as not present.
    if (!from.empty() && (line.empty() || line.back() != from)) return {};
    return {line.rbegin(), line.rend()};
  }
  // A branch revision: it and the newer ones of its branch.
  for (const CmsDelta* d = a.Find(from); d && line.size() <= a.deltas.size(); d = a.Find(d->next))
    line.push_back(d->number);
  // The links of a branch lead to newer revisions, so this list needs no reversal; an unknown
  // start leaves it empty.
  return line;
}

std::optional<std::string> ExtractFunction(const std::string& text, const std::string& module,
                                           const std::string& function, const LanguageList& languages) {
  const LanguageDef* lang = languages.ForFileName(module);
  if (!lang) return std::nullopt;
  analysis::TextLines lines(text, module);
  analysis::FunctionScan scan = analysis::FindFunctions(lines, *lang);
  for (const auto& f : scan.functions) {
    // When several functions share the name, the first one found is taken.
    if (f.name != function) continue;
    // A function whose end was not found runs to the last line of the text.
    const std::int32_t last = f.HasEnd() ? f.endLine : lines.LineCount() - 1;
    std::string out;
    for (std::int32_t i = f.startLine; i <= last && i < lines.LineCount(); ++i) {
      out.append(lines.Line(i));
      out += '\n';
    }
    return out;
  }
  return std::nullopt;
}

FunctionHistory TraceFunction(const CmsArchive& a, const std::string& module, const std::string& function,
                              const std::string& from, const std::optional<std::string>& working,
                              const LanguageList& languages, const std::function<void(const std::string&)>& progress) {
  FunctionHistory h;
  auto say = [&](const std::string& text) {
    if (progress) progress(text);
  };
  if (!languages.ForFileName(module)) {
    h.error = "The functions of " + module + " cannot be told apart: its extension names no language";
    return h;
  }
  if (a.head.empty()) {
    h.error = "No revisions present";
    return h;
  }
  const std::vector<std::string> wanted = RevisionsOnwards(a, from);
  if (wanted.empty()) {
    h.error = "Revision " + from + " not present.";
    return h;
  }
  say("Get all revisions");
  // Every revision is rebuilt once, each from the one before it on its path.
  std::set<std::string> wantedSet(wanted.begin(), wanted.end());
  // Keeps the texts of the wanted revisions only, although the rebuild passes through the others
  // too.
  std::map<std::string, std::string> texts;
  std::string error;
  if (!RebuildEveryRevision(a, error, [&](const std::string& number, const std::string& text, std::string&) {
        if (wantedSet.count(number)) texts[number] = text;
        return true;
      })) {
    h.error = error;
    return h;
  }
  for (const auto& number : wanted) {
    FunctionVersion v;
    v.revision = number;
    std::string text = texts[number];
    if (a.binary) {
      h.error = module + " is stored as a binary file: it has no functions";
      return h;
    }
    // A revision without the function still gets an entry, with present false, so that its
    // appearing or vanishing shows up as a change.
    if (auto extract = ExtractFunction(text, module, function, languages)) {
      v.text = std::move(*extract);
      v.present = true;
    }
    h.versions.push_back(std::move(v));
  }
  if (working) {
    FunctionVersion v;
    v.revision = kWorkingRevision;
    if (auto extract = ExtractFunction(*working, module, function, languages)) {
      v.text = std::move(*extract);
      v.present = true;
    }
    h.versions.push_back(std::move(v));
  }
  compare::DiffOptions options;
  options.ignoreBlanks = true;
  // Three versions give two pairs; a single version gives none, and the result is ok with no
  // changes.
  for (size_t i = 0; i + 1 < h.versions.size(); ++i) {
    const FunctionVersion &before = h.versions[i], &after = h.versions[i + 1];
    if (!before.present && !after.present) continue;
    compare::Lines lines1 = compare::SplitLines(before.text), lines2 = compare::SplitLines(after.text);
    compare::DiffResult result = compare::CompareLines(lines1, lines2, options);
    // The presence test keeps a pair in which the function appears or vanishes, even if the
    // comparison itself finds no difference.
    if (result.code == 0 && before.present == after.present) continue;
    say("Diff: " + before.revision + " " + after.revision);
    // The references stay valid because only changes grows here, not versions.
    h.changes.push_back(FunctionChange{before, after, std::move(result)});
  }
  h.ok = true;
  return h;
}

FunctionHistory TraceFunctionOfFile(CmsSession& s, const std::string& file, const std::string& function,
                                    const std::string& from, const LanguageList& languages) {
  FunctionHistory h;
  const std::string module = BaseName(file);
  if (std::string problem = CheckModuleName(module); !problem.empty()) {
    h.error = problem;
    return h;
  }
  // This temporary object only asks whether the file exists. It never acquires the semaphore, so
  // its destructor has nothing to release.
  if (Semaphore(s, module).InUse()) {
    h.error = InUseMessage(s, module);
    return h;
  }
  const std::string cmsPath = JoinPath(s.cmsDir, module);
  std::string bytes;
  if (FileError e = s.fs.ReadFile(cmsPath, bytes)) {
    h.error = e.kind == FileError::NotFound ? FormatMessageText(msg::kFileNotFound, cmsPath) : cmsPath + ": " + e.message;
    return h;
  }
  CmsArchive a;
  CmsDiagnostics diag;
  if (!ReadCmsArchive(bytes, cmsPath, a, diag)) {
    h.error = diag.FirstError();
    return h;
  }
  std::optional<std::string> working;
  std::string raw;
  // An unreadable working file is no error: it is left out and the history ends with the last
  // revision. Text conversion is enough, since TraceFunction refuses binary archives.
  if (!s.fs.ReadFile(file, raw)) working = StoredContent(raw, false, module);
  return TraceFunction(a, module, function, from, working, languages,
                       [&](const std::string& line) { s.output.Line(line); });
}

}  // namespace vexal::cms
