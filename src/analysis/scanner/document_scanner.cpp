// The scanner on the editor's documents.
#include "analysis/scanner/document_scanner.h"
#include "base/message_numbers.h"

#include <set>

#include "editor/language/c_lexical.h"
#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "analysis/scanner/syntax_check.h"
#include "base/message_table.h"

namespace vexal::analysis {


// Keeps analysis results attached to the editor's documents and answers navigation and definition
// queries from them. Function entries and comment regions each hang on their document behind a
// flag: while it is clear the next request may rebuild them, once set the stored result is
// returned. Between rebuilds the function index observes its document, from construction to
// destruction, and moves its line numbers with inserted and removed lines. The function lookups
// call Scan before reading entries, while a definition search also rebuilds the shared structure
// index and hands FindDefinition a set of lookup functions.
DocumentFunctionIndex::DocumentFunctionIndex(Document& doc) : doc_(doc) { doc_.AddObserver(this); }
DocumentFunctionIndex::~DocumentFunctionIndex() { doc_.RemoveObserver(this); }

namespace {

// Moves a 0-based index for `count` lines inserted at 1-based `first` (or removed with a
// negative count); lines inside a removed range go to its start.
void Shift(std::int32_t& index, std::int64_t first0, std::int64_t count) {
  // Negative indexes mean "not known" and must stay so, and lines before the change do not move.
  if (index < 0 || index < first0) return;
  if (count >= 0) {
    // An entry exactly at the insertion point moves too, since the new lines go in before it.
    index += static_cast<std::int32_t>(count);
  } else if (index < first0 - count) {
    // Removing 3 lines at index 10 passes count -3, so the range ends before 13: index 11 becomes
    // 10, while index 15 takes the last branch and becomes 12.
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
  // Head and end are 1-based numbers, so they are turned into indexes for Shift and back again
  // afterwards.
  Shift(head, first0, count);
  f.headLine = head + 1;
  if (f.endLineNumber > 0) {
    Shift(end, first0, count);
    f.endLineNumber = end + 1;
  }
}

// The head's line number of entry `k`, when there is such an entry.
std::optional<std::uint32_t> HeadLineOf(const std::vector<FunctionEntry>& entries, int k) {
  if (k < 0 || k >= static_cast<int>(entries.size())) return std::nullopt;
  return static_cast<std::uint32_t>(entries[k].headLine);
}

}  // namespace

void DocumentFunctionIndex::OnLinesInserted(Document&, std::uint32_t first, std::uint32_t count) {
  for (auto& f : entries) ShiftEntry(f, static_cast<std::int64_t>(first) - 1, count);
}

void DocumentFunctionIndex::OnLinesRemoved(Document& doc, std::uint32_t first, std::uint32_t count) {
  // The count is widened to a signed type before it is negated; negating the unsigned value would
  // wrap to a huge positive count and look like an insertion.
  for (auto& f : entries) ShiftEntry(f, static_cast<std::int64_t>(first) - 1, -static_cast<std::int64_t>(count));
  // Whatever lay in the removed lines now names the line after them; keep it inside the text.
  const std::int32_t last = static_cast<std::int32_t>(doc.lineCount()) - 1;
  for (auto& f : entries) {
    for (std::int32_t* i : {&f.startLine, &f.bodyLine, &f.endLine, &f.descriptionLine})
      if (*i > last) *i = last;
  }
}

void DocumentScanner::InstallHooks(Editor& editor) {
  // The hooks capture this scanner by pointer, so it has to live as long as the editor may call
  // them.
  editor.hooks.chooseLanguage = [this](std::string_view ext) { return ChooseLanguage(ext); };
  editor.hooks.afterRead = [this](Document& doc) {
    if (doc.language) Scan(doc);
  };
  editor.hooks.syntaxCheck = [this](Document& doc) { return CheckSyntax(doc); };
}

// An unknown extension gives a default-constructed choice. The C flag and the callback depend on
// the exact language names, so renaming a language definition changes both.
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
  // The cast gives null for an empty slot as well as for an attachment of another type; either way
  // a new, empty index takes the slot and registers itself as an observer.
  if (!index) {
    doc.functionIndex = std::make_unique<DocumentFunctionIndex>(doc);
    index = static_cast<DocumentFunctionIndex*>(doc.functionIndex.get());
  }
  return *index;
}

bool DocumentScanner::Scan(Document& doc) {
  if (doc.flags & kDocInternal) return false;
  if (!doc.language) return false;
  // This answer comes before any index is created or filled, so a caller that gets true may still
  // find no entries.
  if (bulkOpening) return true;
  auto& index = IndexOf(doc);
  if (!(doc.flags & kDocFunctionIndexOk)) {
    DocumentLines lines(doc);
    FunctionScan scan = FindFunctions(lines, *doc.language);
    // Replacing the vector invalidates entry pointers handed out earlier by FunctionAtLine or
    // FindFunction.
    index.entries = std::move(scan.functions);
    // Set even when nothing was found, so a document without functions is not scanned again on
    // every query.
    doc.flags |= kDocFunctionIndexOk;
    if (showMessage)
      for (const auto& m : scan.messages) showMessage(m);
  }
  return !index.entries.empty();
}

const std::vector<FunctionEntry>& DocumentScanner::Functions(const Document& doc) const {
  // A shared empty vector lets the method return a reference without attaching an index to a const
  // document.
  static const std::vector<FunctionEntry> none;
  auto* index = dynamic_cast<const DocumentFunctionIndex*>(doc.functionIndex.get());
  return index ? index->entries : none;
}

std::vector<FunctionEntry>& DocumentScanner::MutableFunctions(Document& doc) { return IndexOf(doc).entries; }

const FunctionEntry* DocumentScanner::FunctionAtLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return nullptr;
  const auto& entries = Functions(doc);
  // The entries work with 0-based lines, hence the minus one; a negative result means the line
  // lies in no function.
  int at = FunctionAt(entries, static_cast<std::int32_t>(lineNumber) - 1);
  return at < 0 ? nullptr : &entries[at];
}

std::optional<std::uint32_t> DocumentScanner::NextFunctionLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return std::nullopt;
  const auto& entries = Functions(doc);
  return HeadLineOf(entries, NextFunction(entries, static_cast<std::int32_t>(lineNumber) - 1));
}

std::optional<std::uint32_t> DocumentScanner::PreviousFunctionLine(Document& doc, std::uint32_t lineNumber) {
  if (!Scan(doc)) return std::nullopt;
  const auto& entries = Functions(doc);
  return HeadLineOf(entries, PreviousFunction(entries, static_cast<std::int32_t>(lineNumber) - 1));
}

// Documents are tried in list order and the first match wins. The returned entry pointer refers
// into that document's index, so use it before the next rescan or text replacement.
DocumentScanner::Found DocumentScanner::FindFunction(Editor& editor, std::string_view name) {
  const std::uint16_t hash = ShortHash(name);
  for (const auto& d : editor.documents()) {
    if (!Scan(*d)) continue;
    // Comparing the 16-bit hash first skips most string comparisons; the name is still compared
    // because different names can share a hash.
    for (const auto& f : Functions(*d))
      if (f.hash == hash && f.name == name) return {d.get(), &f};
  }
  return {};
}

const DocumentCommentRegions* DocumentScanner::RefreshCommentRegions(Document& doc, bool languageAwareness) {
  auto* current = dynamic_cast<DocumentCommentRegions*>(doc.commentRegions.get());
  // When no rebuild is allowed or needed, the regions already attached are returned as they stand,
  // which may be null.
  if ((doc.flags & kDocCommentRegionsOk) || !languageAwareness || (doc.flags & kDocInternal) || !doc.language)
    return current;
  std::vector<CommentRegion> found;
  {
    DocumentLines lines(doc);
    found = BuildCommentRegions(lines, *doc.language);
  }
  // The lines form a linked list, so one pass collects the nodes and each region can then reach
  // its start and end line by index.
  std::vector<TextLine*> nodes;
  nodes.reserve(doc.lineCount());
  for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) nodes.push_back(l);
  auto fresh = std::make_unique<DocumentCommentRegions>();
  for (const auto& r : found) {
    if (r.startLine >= static_cast<std::int32_t>(nodes.size()) || r.endLine >= static_cast<std::int32_t>(nodes.size()))
      continue;
    // Each region has its own allocation, so its anchors keep their addresses while the vector
    // grows.
    auto region = std::make_unique<AnchoredCommentRegion>();
    region->start.Set(&doc, nodes[r.startLine], static_cast<std::uint32_t>(r.startOffset));
    region->end.Set(&doc, nodes[r.endLine], static_cast<std::uint32_t>(r.endOffset));
    fresh->regions.push_back(std::move(region));
  }
  // The raw pointer is taken before the move empties `fresh`. The assignment then destroys the old
  // regions, so pointers returned by earlier calls become invalid.
  current = fresh.get();
  doc.commentRegions = std::move(fresh);
  doc.flags |= kDocCommentRegionsOk;
  return current;
}

std::optional<std::string> DocumentScanner::CheckSyntax(Document& doc) const {
  DocumentLines lines(doc);
  auto fault = CheckCSyntax(lines, doc.name());
  if (!fault) return std::nullopt;
  return fault->message;
}

void DocumentScanner::AnalyseCalls(Editor& editor, const std::function<void(const std::string&)>& progress) {
  // The flag is cleared on every document, not just the marked ones; the unmarked ones are
  // rescanned when next queried.
  for (const auto& d : editor.documents()) d->flags &= ~kDocFunctionIndexOk;
  if (progress) progress(GetMessageText(msg::kCParser));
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
    // Storing the address is fine because each vector lives in its own document's index and
    // scanning another document does not move it.
    indexes.push_back(&entries);
  }
  // Linking waits until the loop has collected the calls of every marked document, since a caller
  // and its callee may be in different ones.
  LinkCallers(indexes);
}

void DocumentScanner::BuildStructureIndex(Editor& editor, const IncludeOptions& includes) {
  structures_.Clear();
  for (const auto& d : editor.documents()) {
    // The test is on the function finder, not the language name, so any language using the C
    // finder contributes structures.
    if (!d->language || d->language->functionFinder != FunctionFinder::C || (d->flags & kDocInternal)) continue;
    DocumentLines lines(*d);
    structures_.Scan(lines, d.get(), d->name(), includes);
  }
}

namespace {

// The first line of `text` (lines joined by "\r\n") holding `word` as a whole word, 0-based.
std::optional<std::int32_t> LineWithWord(std::string_view text, std::string_view word) {
  std::int32_t line = 0;
  std::size_t start = 0;
  // The bound includes text.size() so that the empty piece after a final newline is still visited;
  // the missing newline then ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view l = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A hit inside a longer word is passed over: looking for "x" in "max, x", the hit at 2 is
    // rejected and the one at 5 accepted.
    for (std::size_t at = l.find(word); at != std::string_view::npos; at = l.find(word, at + 1))
      if (WordAt(l, at, word)) return line;
    if (end == std::string_view::npos) break;
    start = end + 1;
    ++line;
  }
  return std::nullopt;
}

// The first place `name` stands as code in the files `src` includes, each read once, depth first.
std::optional<DefinitionPlace> FirstOccurrenceInIncludes(const LineSource& src, const std::string& path,
                                                         std::string_view name, const IncludeOptions& includes) {
  // Starting with the searched document's own path keeps an include cycle from reading it again
  // from disk.
  std::set<std::string> visited{UpperPath(path)};
  struct Pending {
    TextLines lines;
    std::int32_t next = 0;
  };
  // `push` holds references to a Pending's lines and position while it appends to this vector; the
  // separate allocations keep them valid when the vector grows.
  std::vector<std::unique_ptr<Pending>> stack;
  auto push = [&](const LineSource& from, std::int32_t& next) -> bool {
    for (; next < from.LineCount(); ++next) {
      std::string_view t = from.Line(next);
      std::size_t hash;
      if (!IsPreprocessorLine(t, &hash)) continue;
      auto file = ReadInclude(t, hash, from.Name(), includes);
      if (!file || !visited.insert(UpperPath(file->path)).second) continue;
      // Stepping past the include line first lets a later call resume after it, and makes `next`
      // nonzero so the including file is not searched twice.
      ++next;
      auto p = std::make_unique<Pending>();
      p->lines = TextLines(std::move(file->bytes), file->path);
      stack.push_back(std::move(p));
      return true;
    }
    return false;
  };
  constexpr std::size_t kMaxDepth = 32;
  std::int32_t top = 0;
  push(src, top);
  while (!stack.empty()) {
    Pending& p = *stack.back();
    // Zero means the file has just been pushed: it is searched itself before any of its includes.
    if (p.next == 0) {
      if (auto line = FirstCodeOccurrence(p.lines, name))
        return DefinitionPlace{p.lines.Name(), nullptr, *line, std::string(p.lines.Line(*line - 1))};
    }
    // A file at the depth limit is still searched, but its includes are not followed.
    if (stack.size() < kMaxDepth && push(p.lines, p.next)) continue;
    stack.pop_back();
    // Once a top-level include and everything below it are done, the walk returns to `src` and
    // continues from `top`.
    if (stack.empty()) push(src, top);
  }
  return std::nullopt;
}

}  // namespace

std::optional<DefinitionPlace> DocumentScanner::FindMember(std::string_view name) const {
  for (const auto& e : structures_.Entries()) {
    std::string text = e.keptText;
    std::string file = e.keptFile;
    if (e.document) {
      // The pointer is taken to be a live document, so DocumentClosing has to run before one is
      // destroyed. Entries without a document use their kept text and file name instead.
      const auto* doc = static_cast<const Document*>(e.document);
      DocumentLines lines(*doc);
      text = KeptDefinitionText(lines, e.firstLine, e.lastLine);
      file = doc->name();
    }
    // The first line is the structure's own head ("struct name {"), not a member.
    if (auto line = LineWithWord(text, name); line && *line > 0)
      return DefinitionPlace{file, e.document, e.firstLineNumber + *line, e.name};
  }
  return std::nullopt;
}

DefinitionResult DocumentScanner::FindDefinitionAt(Editor& editor, Document& doc, std::uint32_t lineNumber,
                                                   std::uint32_t offset, const DefinitionContext& context) {
  BuildStructureIndex(editor, context.includes);
  // Working on a copy leaves the caller's context unchanged; the structure, member and function
  // lookups set below replace any it supplied.
  DefinitionSources s = context.declarations;
  s.currentDocument = &doc;
  s.structure = [this](std::string_view name) { return structures_.Find(name); };
  s.member = [this](std::string_view name) { return FindMember(name); };
  // Capturing by reference is enough here because `s` does not outlive this call.
  s.function = [&](std::string_view name) -> std::optional<DefinitionPlace> {
    Found f = FindFunction(editor, name);
    if (!f.function) return std::nullopt;
    DocumentLines lines(*f.doc);
    return DefinitionPlace{f.doc->name(), f.doc, f.function->headLine, FunctionHeadText(lines, *f.function)};
  };
  if (context.makeFolder && context.files) {
    std::string path = BrowseFilePath(*context.makeFolder, doc.name());
    FileSystem* files = context.files;
    s.browse = [files, path](std::string_view name) { return LookUpBrowseFile(*files, path, std::string(name)); };
  }
  if (!s.firstDefinition) {
    // The document (apart from the cursor's line), then its includes, then the cursor's line.
    const std::int32_t cursorLine = static_cast<std::int32_t>(lineNumber) - 1;
    // Skipping the cursor's line first keeps the use being asked about from being reported as its
    // own definition.
    s.firstDefinition = [&doc, &context, cursorLine](std::string_view name) -> std::optional<DefinitionPlace> {
      DocumentLines lines(doc);
      if (auto line = FirstCodeOccurrence(lines, name, cursorLine))
        return DefinitionPlace{doc.name(), &doc, *line, std::string(lines.Line(*line - 1))};
      if (auto place = FirstOccurrenceInIncludes(lines, doc.name(), name, context.includes)) return place;
      // Every other line has already failed, so this pass can only match on the cursor's line.
      if (auto line = FirstCodeOccurrence(lines, name))
        return DefinitionPlace{doc.name(), &doc, *line, std::string(lines.Line(*line - 1))};
      return std::nullopt;
    };
  }
  DocumentLines lines(doc);
  return FindDefinition(lines, {static_cast<std::int32_t>(lineNumber) - 1, static_cast<std::int32_t>(offset)}, s);
}

// Call this while the document's lines still exist, because the kept text is taken from them.
void DocumentScanner::DocumentClosing(Document& doc) {
  DocumentLines lines(doc);
  structures_.KeepText(&doc, lines, doc.name());
}

}  // namespace vexal::analysis
