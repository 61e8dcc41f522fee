// The scanner on the editor's documents.
#include "analysis/scanner/document_scanner.h"

#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "analysis/scanner/syntax_check.h"

namespace vexal::analysis {

DocumentFunctionIndex::DocumentFunctionIndex(Document& doc) : doc_(doc) { doc_.AddObserver(this); }
DocumentFunctionIndex::~DocumentFunctionIndex() { doc_.RemoveObserver(this); }

namespace {

// Moves a 0-based index for `count` lines inserted at 1-based `first` (or removed with a
// negative count); lines inside a removed range go to its start.
void Shift(std::int32_t& index, std::int64_t first0, std::int64_t count) {
  if (index < 0 || index < first0) return;
  if (count >= 0) {
    index += static_cast<std::int32_t>(count);
  } else if (index < first0 - count) {
    index = static_cast<std::int32_t>(first0);
  } else {
    index += static_cast<std::int32_t>(count);
  }
}

void ShiftEntry(FunctionEntry& f, std::int64_t first0, std::int64_t count) {
  Shift(f.startLine, first0, count);
  Shift(f.bodyLine, first0, count);
  Shift(f.endLine, first0, count);
  Shift(f.descriptionLine, first0, count);
  // bodyIndex is a line index for C; the other recognisers keep numbers or offsets in it.
  std::int32_t head = f.headLine - 1, end = f.endLineNumber - 1;
  Shift(head, first0, count);
  f.headLine = head + 1;
  if (f.endLineNumber > 0) {
    Shift(end, first0, count);
    f.endLineNumber = end + 1;
  }
}

}  // namespace

void DocumentFunctionIndex::OnLinesInserted(Document&, std::uint32_t first, std::uint32_t count) {
  for (auto& f : entries) ShiftEntry(f, static_cast<std::int64_t>(first) - 1, count);
}

void DocumentFunctionIndex::OnLinesRemoved(Document& doc, std::uint32_t first, std::uint32_t count) {
  for (auto& f : entries) ShiftEntry(f, static_cast<std::int64_t>(first) - 1, -static_cast<std::int64_t>(count));
  // Whatever lay in the removed lines now names the line after them; keep it inside the text.
  const std::int32_t last = static_cast<std::int32_t>(doc.lineCount()) - 1;
  for (auto& f : entries) {
    for (std::int32_t* i : {&f.startLine, &f.bodyLine, &f.endLine, &f.descriptionLine})
      if (*i > last) *i = last;
  }
}

void DocumentScanner::InstallHooks(Editor& editor) {
  editor.hooks.chooseLanguage = [this](std::string_view ext) { return ChooseLanguage(ext); };
  editor.hooks.afterRead = [this](Document& doc) {
    if (doc.language) Scan(doc);
  };
  editor.hooks.syntaxCheck = [this](Document& doc) { return CheckSyntax(doc); };
}

LanguageChoice DocumentScanner::ChooseLanguage(std::string_view extension) const {
  LanguageChoice choice;
  const LanguageDef* lang = languages_.ForExtension(extension);
  if (!lang) return choice;
  choice.language = lang;
  choice.name = lang->name;
  choice.flags = lang->flags;
  choice.isC = lang->name == "C Language";
  if (onLanguageChosen && (lang->name == "Fortran" || lang->name == "eiffel")) onLanguageChosen(*lang);
  return choice;
}

DocumentFunctionIndex& DocumentScanner::IndexOf(Document& doc) {
  auto* index = dynamic_cast<DocumentFunctionIndex*>(doc.functionIndex.get());
  if (!index) {
    doc.functionIndex = std::make_unique<DocumentFunctionIndex>(doc);
    index = static_cast<DocumentFunctionIndex*>(doc.functionIndex.get());
  }
  return *index;
}

bool DocumentScanner::Scan(Document& doc) {
  if (doc.flags & kDocInternal) return false;
  if (!doc.language) return false;
  if (bulkOpening) return true;
  auto& index = IndexOf(doc);
  if (!(doc.flags & kDocFunctionIndexOk)) {
    DocumentLines lines(doc);
    FunctionScan scan = FindFunctions(lines, *doc.language);
    index.entries = std::move(scan.functions);
    doc.flags |= kDocFunctionIndexOk;
    if (showMessage)
      for (const auto& m : scan.messages) showMessage(m);
  }
  return !index.entries.empty();
}

const std::vector<FunctionEntry>& DocumentScanner::Functions(const Document& doc) const {
  static const std::vector<FunctionEntry> none;
  auto* index = dynamic_cast<const DocumentFunctionIndex*>(doc.functionIndex.get());
  return index ? index->entries : none;
}

std::vector<FunctionEntry>& DocumentScanner::MutableFunctions(Document& doc) { return IndexOf(doc).entries; }

const FunctionEntry* DocumentScanner::FunctionAtLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return nullptr;
  const auto& entries = Functions(doc);
  int at = FunctionAt(entries, static_cast<std::int32_t>(lineNumber) - 1);
  return at < 0 ? nullptr : &entries[at];
}

std::optional<std::uint32_t> DocumentScanner::NextFunctionLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return std::nullopt;
  const auto& entries = Functions(doc);
  int k = NextFunction(entries, static_cast<std::int32_t>(lineNumber) - 1);
  if (k < 0 || k >= static_cast<int>(entries.size())) return std::nullopt;
  return static_cast<std::uint32_t>(entries[k].headLine);
}

std::optional<std::uint32_t> DocumentScanner::PreviousFunctionLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return std::nullopt;
  const auto& entries = Functions(doc);
  int k = PreviousFunction(entries, static_cast<std::int32_t>(lineNumber) - 1);
  if (k < 0 || k >= static_cast<int>(entries.size())) return std::nullopt;
  return static_cast<std::uint32_t>(entries[k].headLine);
}

DocumentScanner::Found DocumentScanner::FindFunction(Editor& editor, std::string_view name) {
  const std::uint16_t hash = ShortHash(name);
  for (const auto& d : editor.documents()) {
    if (!Scan(*d)) continue;
    for (const auto& f : Functions(*d))
      if (f.hash == hash && f.name == name) return {d.get(), &f};
  }
  return {};
}

std::optional<std::string> DocumentScanner::CheckSyntax(Document& doc) const {
  DocumentLines lines(doc);
  auto fault = CheckCSyntax(lines, doc.name());
  if (!fault) return std::nullopt;
  return fault->message;
}

void DocumentScanner::AnalyseCalls(Editor& editor, const std::function<void(const std::string&)>& progress) {
  for (const auto& d : editor.documents()) d->flags &= ~kDocFunctionIndexOk;
  if (progress) progress("Vexal C parser");
  std::vector<std::vector<FunctionEntry>*> indexes;
  for (const auto& d : editor.documents()) {
    if (!(d->flags & kDocMarked)) continue;
    if (progress) progress(d->name());
    if (!Scan(*d)) {
      d->flags &= ~kDocMarked;
      continue;
    }
    auto& entries = MutableFunctions(*d);
    DocumentLines lines(*d);
    CollectCalls(lines, entries);
    indexes.push_back(&entries);
  }
  LinkCallers(indexes);
}

void DocumentScanner::BuildStructureIndex(Editor& editor, const IncludeOptions& includes) {
  structures_.Clear();
  for (const auto& d : editor.documents()) {
    if (!d->language || d->language->functionFinder != FunctionFinder::C || (d->flags & kDocInternal)) continue;
    DocumentLines lines(*d);
    structures_.Scan(lines, d.get(), d->name(), includes);
  }
}

void DocumentScanner::DocumentClosing(Document& doc) {
  DocumentLines lines(doc);
  structures_.KeepText(&doc, lines, doc.name());
}

}  // namespace vexal::analysis
