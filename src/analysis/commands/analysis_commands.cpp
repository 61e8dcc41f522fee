/*
 * Carries out the analysis commands: each gathers a model or text from the scanner's function
 * lists and hands it to the windows or writes it to a file. The metrics, tree and prototype
 * commands start with ScannedDocument, which shows the reason for a refusal itself, so they simply
 * return on null. The audit and the tree also mark the open C documents and have their calls
 * analysed before they collect the marked ones.
 */
#include "analysis/commands/analysis_commands.h"
#include "base/message_numbers.h"

#include <algorithm>
#include <cctype>

#include "analysis/metrics/metrics_texts.h"
#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/document_scanner.h"
#include "analysis/scanner/function_list.h"
#include "editor/text/editor.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "base/message_table.h"

namespace vexal::analysis {
namespace {


std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return s;
}

std::string LastComponent(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The current document scanned, or null (and the status says why) when it has no functions.
Document* ScannedDocument(const AnalysisContext& c) {
  Document& doc = c.editor.document();
  if (!c.scanner.Scan(doc) || c.scanner.Functions(doc).empty() || !doc.language) {
    c.windows.ShowStatus(kNoFunctionsText);
    return nullptr;
  }
  return &doc;
}

// Fills the call sets of every C document open, for the report and the tree.
void AnalyseOpenCDocuments(const AnalysisContext& c) {
  // Flags are only added here, so a document that already carries the mark is collected by the
  // callers too.
  for (const auto& d : c.editor.documents())
    if (d->language && d->language->code == kLangCodeC && !(d->flags & kDocInternal)) d->flags |= kDocMarked;
  c.scanner.AnalyseCalls(c.editor);
}

}  // namespace

void RunFunctionMetrics(const AnalysisContext& c) {
  Document* doc = ScannedDocument(c);
  if (!doc) return;
  const FunctionEntry* at = c.scanner.FunctionAtLine(*doc, c.editor.DotLineNumber());
  if (!at) {
    c.windows.ShowStatus(kNoFunctionsText);
    return;
  }
  const auto& functions = c.scanner.Functions(*doc);
  MetricsDialogModel model;
  DocumentLines lines(*doc);
  for (const auto& f : functions) {
    model.names.push_back(f.name);
    model.metrics.push_back(MeasureFunction(lines, f, *doc->language));
    // Compares addresses rather than names, so functions sharing a name stay distinct. This needs
    // `at` to point into the same list that is being walked.
    if (&f == at) model.current = static_cast<int>(model.names.size()) - 1;
  }
  // Only an empty function at the dot stops the command; other empty ones stay in the model
  // without a measure.
  if (!model.metrics[static_cast<std::size_t>(model.current)]) {
    c.prompt.ShowError(EmptyFunctionMessage(at->name));
    return;
  }
  c.windows.ShowMetricsDialog(model);
}

void RunFileMetrics(const AnalysisContext& c) {
  Document* doc = ScannedDocument(c);
  if (!doc) return;
  DocumentLines lines(*doc);
  ChartModel model;
  std::string title(kChartTitleFormat);
  // The format must contain "%s": with no match, find gives npos and replace throws.
  title.replace(title.find("%s"), 2, Lower(LastComponent(doc->name())));
  model.title = std::move(title);
  for (const auto& f : c.scanner.Functions(*doc)) {
    auto m = MeasureFunction(lines, f, *doc->language);
    // The point is made before m is moved into the model below. Points, names and metrics grow
    // together, so one index serves all three.
    model.points.push_back(ChartPointOf(f.name, m));
    model.functions.names.push_back(f.name);
    model.functions.metrics.push_back(std::move(m));
  }
  c.windows.ShowChart(std::move(model));
}

void RunAudit(const AnalysisContext& c) {
  AuditRequest request;
  if (!c.windows.AskAuditOptions(request)) return;
  if (request.file.empty()) {
    c.windows.ShowStatus(kReportDefaultFileNotice);
    request.file = std::string(kReportDefaultFile);
  }
  AnalyseOpenCDocuments(c);
  // Each DocumentLines lives on the heap because the report entries keep its address, which growth
  // of this vector must not change.
  std::vector<std::unique_ptr<DocumentLines>> lines;
  std::vector<ReportDocument> documents;
  for (const auto& d : c.editor.documents()) {
    if (!(d->flags & kDocMarked) || !d->language) continue;
    lines.push_back(std::make_unique<DocumentLines>(*d));
    documents.push_back({Lower(d->name()), lines.back().get(), &c.scanner.Functions(*d), d->language});
  }
  (void)WriteFunctionsReport(c.files, c.prompt, c.windows.FullPath(request.file), documents, request.options,
                             c.windows.Now());
}

void RunFunctionTree(const AnalysisContext& c) {
  Document* doc = ScannedDocument(c);
  if (!doc) return;
  const FunctionEntry* at = c.scanner.FunctionAtLine(*doc, c.editor.DotLineNumber());
  if (!at) {
    c.windows.ShowStatus(kFunctionNotFoundText);
    return;
  }
  // Copied so that the name does not depend on the entry while the call analysis below works on
  // the function data.
  const std::string root = at->name;
  AnalyseOpenCDocuments(c);
  FunctionIndexes indexes;
  for (const auto& d : c.editor.documents())
    if (d->flags & kDocMarked) indexes.push_back(&c.scanner.Functions(*d));
  // The root is looked up again by name, so the first marked document that defines it supplies the
  // entry.
  TreeBuild build = BuildFunctionTree(root, indexes);
  if (!build.Ok()) {
    c.prompt.ShowError(build.error);
    return;
  }
  c.windows.ShowTree({root, std::move(build.tree)});
}

// Refuses blank names, control characters and the listed punctuation. Separators and colons pass,
// so a whole path is accepted: "inc\a.h" is fine, "a?.h" is not. Reading bytes as unsigned keeps
// those above 127 from counting as control characters.
bool IsAcceptableFileName(std::string_view name) {
  if (name.empty() || name.find_first_not_of(" \t") == std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 32 || std::string_view("<>|\"*?").find(static_cast<char>(c)) != std::string_view::npos) return false;
  return true;
}

void RunWritePrototypes(const AnalysisContext& c) {
  Document* doc = ScannedDocument(c);
  if (!doc) return;
  PrototypeRequest request;
  if (c.session && c.session->lastPrototypes) request = *c.session->lastPrototypes;
  request.module = doc->name();
  if (request.outputName.empty()) {
    const std::string& name = doc->name();
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of("\\/");
    // A dot before the last separator belongs to a directory: "main.c" gives "main.h", but
    // "src.d\main" gives "src.d\main.h".
    request.outputName = (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot)) + ".h";
  }
  // Asks again until the name is acceptable or the user cancels; the request keeps what was typed
  // between rounds.
  for (;;) {
    if (!c.windows.AskPrototypeOptions(request)) return;
    if (IsAcceptableFileName(request.outputName)) break;
    c.prompt.ShowError(FormatMessageText(msg::kIncorrectFileName, request.outputName));
  }
  // Stored before the overwrite question, so answering no still keeps the choices for the next
  // run.
  if (c.session) c.session->lastPrototypes = request;
  const std::string path = c.windows.FullPath(request.outputName);
  if (c.files.Exists(path) && c.prompt.Ask(FormatMessageText(msg::kEraseExisting, path), Buttons::YesNo) != Answer::Yes) return;
  DocumentLines lines(*doc);
  const std::string text = PrototypeHeader(lines, c.scanner.Functions(*doc), doc->name(), path, c.windows.NowAsFields(), request.options);
  // CR LF line ends, as every text file the program writes.
  std::string bytes;
  // Leaves room for one added CR per sixteen characters; a text with shorter lines just makes the
  // string grow.
  bytes.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') bytes += '\r';
    bytes += ch;
  }
  // A true result means that writing failed.
  if (c.files.WriteFileAtomic(path, bytes)) {
    c.prompt.ShowError(FormatMessageText(msg::kOpenForWriting, path));
    return;
  }
  if (request.loadIntoEditor) c.windows.OpenInEditor(path, 0);
}

// Does not go through ScannedDocument, and ignores the scan's result, because a file without
// functions can still declare globals.
void RunShowGlobals(const AnalysisContext& c) {
  Document& doc = c.editor.document();
  (void)c.scanner.Scan(doc);
  DocumentLines lines(doc);
  c.windows.ShowGlobals(FindGlobals(lines, doc.name(), c.scanner.Functions(doc), c.includes));
}

}  // namespace vexal::analysis
