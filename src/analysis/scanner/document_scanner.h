// The scanner attached to the editor's documents: each document's function index, rebuilt
// lazily when the document changed (flag 128 clear), and kept on the right lines while lines
// are inserted and removed; the language choice and the syntax check as editor hooks; finding
// functions across documents; the structure index and the call analysis over the documents.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/scanner/definition_search.h"
#include "editor/language/comment_regions.h"
#include "analysis/scanner/function_entry.h"
#include "editor/language/language.h"
#include "analysis/scanner/structure_index.h"
#include "editor/text/editor.h"

namespace vexal::analysis {

// A document's function index. Entries name lines by number; as an observer of the document
// it moves them with inserted and removed lines, so they never point at lines that are gone.
class DocumentFunctionIndex : public DocumentAttachment, public DocumentObserver {
 public:
  explicit DocumentFunctionIndex(Document& doc);
  ~DocumentFunctionIndex() override;

  std::vector<FunctionEntry> entries;

  void OnLinesInserted(Document& doc, std::uint32_t first, std::uint32_t count) override;
  void OnLinesRemoved(Document& doc, std::uint32_t first, std::uint32_t count) override;
  void OnTextReplaced(Document& doc) override { entries.clear(); }

 private:
  Document& doc_;
};

// A document's comment regions, their ends held as anchors so the line primitives keep them
// on the right lines; rebuilt when flag 256 is clear.
struct AnchoredCommentRegion {
  Anchor start, end;  // the opener's first character, the comment's last character
};
class DocumentCommentRegions : public DocumentAttachment {
 public:
  std::vector<std::unique_ptr<AnchoredCommentRegion>> regions;  // in text order
};

class DocumentScanner {
 public:
  explicit DocumentScanner(LanguageList& languages) : languages_(languages) {}

  // chooseLanguage, afterRead (builds the index) and syntaxCheck (when `checkOnSave` says so).
  void InstallHooks(Editor& editor);
  LanguageChoice ChooseLanguage(std::string_view extension) const;
  // Told when a document takes the Fortran or Eiffel language (the open project records it).
  std::function<void(const LanguageDef&)> onLanguageChosen;
  // Messages for the user ("%s: open function definition", pattern errors).
  std::function<void(const std::string&)> showMessage;

  // True when the index holds at least one function; rescans only when flag 128 is clear.
  // Internal documents and documents without a language give false. While many files are
  // being opened at once (`bulkOpening`), nothing is scanned and the answer is true.
  bool Scan(Document& doc);
  bool bulkOpening = false;
  // The index as it stands (empty when never scanned).
  const std::vector<FunctionEntry>& Functions(const Document& doc) const;
  std::vector<FunctionEntry>& MutableFunctions(Document& doc);

  // The function whose lines hold the 1-based line `lineNumber`, scanning first; null when none.
  const FunctionEntry* FunctionAtLine(Document& doc, std::uint32_t lineNumber);
  // The 1-based line to go to for "Next function" / "Previous function", if any.
  std::optional<std::uint32_t> NextFunctionLine(Document& doc, std::uint32_t lineNumber);
  std::optional<std::uint32_t> PreviousFunctionLine(Document& doc, std::uint32_t lineNumber);

  // Searches the index of every document in list order (scanning each first).
  struct Found {
    Document* doc = nullptr;
    const FunctionEntry* function = nullptr;
  };
  Found FindFunction(Editor& editor, std::string_view name);

  // Builds the comment regions with the language's comment handler when they are out of date
  // (flag 256 clear), language awareness is on and the document is not internal; sets flag 256.
  // Returns the regions (null when the document has none built).
  const DocumentCommentRegions* RefreshCommentRegions(Document& doc, bool languageAwareness);

  // The syntax check of a C document: the message, or nothing when it passes.
  std::optional<std::string> CheckSyntax(Document& doc) const;

  // Call analysis over the documents marked with flag 32: each is rescanned, one without
  // functions loses its mark; then calls and calledBy are filled. `progress` receives
  // "Vexal C parser" and then each document's name.
  void AnalyseCalls(Editor& editor, const std::function<void(const std::string&)>& progress = {});

  // "Search definition" at a place of a C document. The structures are rebuilt first; the
  // browse file is read when a project is open (`makeFolder` set). `declarations` may supply
  // parameters, locals and globals; the first definition defaults to the first place the name
  // stands as code in the document.
  struct DefinitionContext {
    IncludeOptions includes;
    std::optional<std::string> makeFolder;
    FileSystem* files = nullptr;
    DefinitionSources declarations;
  };
  DefinitionResult FindDefinitionAt(Editor& editor, Document& doc, std::uint32_t lineNumber, std::uint32_t offset,
                                    const DefinitionContext& context);

  // The first structure holding a field of that name, and the field's line.
  std::optional<DefinitionPlace> FindMember(std::string_view name) const;

  // The structure index of all documents with a language, following includes.
  StructureIndex& Structures() { return structures_; }
  void BuildStructureIndex(Editor& editor, const IncludeOptions& includes);
  // A document is being closed: its structures keep their text.
  void DocumentClosing(Document& doc);

 private:
  DocumentFunctionIndex& IndexOf(Document& doc);
  LanguageList& languages_;
  StructureIndex structures_;
};

}  // namespace vexal::analysis
