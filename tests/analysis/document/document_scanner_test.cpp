// The scanner on the editor's documents: language choice on reading, the lazy rebuild, entries
// that stay right through edits, finding functions across documents, the save-time check.
#include <gtest/gtest.h>

#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/document_scanner.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::analysis {
namespace {

// Runs DocumentScanner against a real Editor whose files live in memory. The constructor installs
// the scanner's hooks first, so that reading a file picks its language and builds the function
// index without a direct call to the scanner. Open sends a text along that path, and the tests
// then compare document flags, function entries, comment regions and definition searches with line
// numbers counted by hand. Texts passed to showMessage collect in one vector, which starts empty
// because gtest builds a new fixture for each test.
class DocumentScannerTest : public ::testing::Test {
 protected:
  DocumentScannerTest() : editor(fs, prompt, clock), scanner(languages) {
    scanner.InstallHooks(editor);
    scanner.showMessage = [this](const std::string& m) { messages.push_back(m); };
  }
  // The text has to be in the file system before ReadFile asks for it. The new view is made
  // current because InsertText and Delete take no document, so after several calls edits go to the
  // document opened last.
  Document& Open(const std::string& path, const std::string& text) {
    fs.Put(path, text);
    Document* doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    editor.ReadFile(*doc, path);
    return *doc;
  }
  // Joins name and head line, as in "two@5", so that one vector comparison checks the names, the
  // lines and the order of the entries.
  std::vector<std::string> Heads(Document& doc) {
    std::vector<std::string> out;
    for (const auto& f : scanner.Functions(doc)) out.push_back(f.name + "@" + std::to_string(f.headLine));
    return out;
  }

  // Members are built in the order they are declared: fs, prompt and clock must stay above editor,
  // and languages above scanner, since each is passed to the constructor of the later one.
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor;
  LanguageList languages;
  DocumentScanner scanner;
  std::vector<std::string> messages;
};

const char kSource[] = "int one(void)\n{\n}\n\nint two(int a)\n{\n  return a;\n}\n";

TEST_F(DocumentScannerTest, ReadingChoosesTheLanguageAndBuildsTheIndex) {
  Document& doc = Open("src/main.c", kSource);
  EXPECT_EQ(doc.language, languages.C());
  EXPECT_TRUE(doc.flags & kDocCSource);
  EXPECT_TRUE(doc.flags & kDocFunctionIndexOk);
  EXPECT_EQ(Heads(doc), (std::vector<std::string>{"one@1", "two@5"}));
  Document& txt = Open("notes.txt", "int f(void) {}\n");
  EXPECT_FALSE(txt.language);
  // The text reads like a C function, but a document without a language is refused and Scan
  // returns false.
  EXPECT_FALSE(scanner.Scan(txt));
}

TEST_F(DocumentScannerTest, EditsClearTheFlagAndEntriesFollowTheLines) {
  Document& doc = Open("src/main.c", kSource);
  editor.SetDot(doc.LineAt(4), 0);
  ASSERT_TRUE(editor.InsertText("\n\n"));
  EXPECT_FALSE(doc.flags & kDocFunctionIndexOk);
  // Before the rescan the entries have already moved with their lines.
  EXPECT_EQ(Heads(doc), (std::vector<std::string>{"one@1", "two@7"}));
  EXPECT_EQ(scanner.Functions(doc)[1].startLine, 6);
  EXPECT_EQ(scanner.Functions(doc)[1].endLineNumber, 10);
  editor.SetDot(doc.LineAt(1), 0);
  ASSERT_TRUE(editor.InsertText("/* new */\n\n"));
  ASSERT_TRUE(scanner.Scan(doc));
  EXPECT_EQ(Heads(doc), (std::vector<std::string>{"one@3", "two@9"}));
  const FunctionEntry* at = scanner.FunctionAtLine(doc, 11);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->name, "two");
  EXPECT_EQ(scanner.NextFunctionLine(doc, 1), 3u);
  EXPECT_EQ(scanner.PreviousFunctionLine(doc, 11), 3u);
}

TEST_F(DocumentScannerTest, DeletingAFunctionsLinesLeavesNoDanglingEntry) {
  Document& doc = Open("src/main.c", kSource);
  // Fewer than 1000 characters follow this position, so Delete runs into the end of the document;
  // it returns false although the text up to there is gone.
  editor.SetDot(doc.LineAt(4), 0);
  // Delete everything from line 4 to the end: the second function's lines are freed.
  ASSERT_FALSE(editor.Delete(1000, false));
  for (const auto& f : scanner.Functions(doc)) {
    EXPECT_LT(f.startLine, static_cast<std::int32_t>(doc.lineCount()));
    EXPECT_LT(f.endLine, static_cast<std::int32_t>(doc.lineCount()));
  }
  EXPECT_EQ(scanner.FunctionAtLine(doc, 2)->name, "one");
  EXPECT_EQ(Heads(doc), (std::vector<std::string>{"one@1"}));
}

TEST_F(DocumentScannerTest, RereadingReplacesTheIndex) {
  Document& doc = Open("src/main.c", kSource);
  fs.Put("src/main.c", "void only(void) {}\n");
  // Reading into the same Document must drop the entries of one and two, not add to them.
  editor.ReadFile(doc, "src/main.c");
  EXPECT_EQ(Heads(doc), (std::vector<std::string>{"only@1"}));
}

TEST_F(DocumentScannerTest, InternalDocumentsAndBulkOpening) {
  Document& doc = Open("src/main.c", kSource);
  doc.flags &= ~kDocFunctionIndexOk;
  scanner.bulkOpening = true;
  // While bulkOpening is set, Scan returns true but leaves the flag clear, so a true result does
  // not prove that the index is up to date.
  EXPECT_TRUE(scanner.Scan(doc));
  EXPECT_FALSE(doc.flags & kDocFunctionIndexOk);
  scanner.bulkOpening = false;
  doc.flags |= kDocInternal;
  EXPECT_FALSE(scanner.Scan(doc));
}

TEST_F(DocumentScannerTest, FindsFunctionsInAnyDocument) {
  Open("src/a.c", "int alpha(void) {}\n");
  Document& b = Open("src/b.c", "int beta(void) {}\n");
  auto found = scanner.FindFunction(editor, "beta");
  EXPECT_EQ(found.doc, &b);
  ASSERT_TRUE(found.function);
  EXPECT_EQ(found.function->headLine, 1);
  // A name found nowhere gives a null doc, which callers can test before using the function.
  EXPECT_FALSE(scanner.FindFunction(editor, "gamma").doc);
}

TEST_F(DocumentScannerTest, SyntaxCheckHookNamesTheDocument) {
  Document& doc = Open("src/bad.c", "int f(void) {\n");
  auto msg = editor.hooks.syntaxCheck(doc);
  ASSERT_TRUE(msg);
  // The hook returns a message only when the braces do not balance; for the good file below the
  // result is empty.
  EXPECT_EQ(*msg, "src/bad.c: mismatched { } after line 1");
  Document& good = Open("src/good.c", kSource);
  EXPECT_FALSE(editor.hooks.syntaxCheck(good));
}

TEST_F(DocumentScannerTest, AssemblyWithoutEndReportsOpenDefinition) {
  Open("src/boot.asm", "main PROC near\n  ret\n");
  // PROC has no closing line here. The message arrives during Open, exactly once, without the test
  // calling Scan.
  EXPECT_EQ(messages, (std::vector<std::string>{"src/boot.asm: open function definition"}));
}

TEST_F(DocumentScannerTest, CallAnalysisOverMarkedDocuments) {
  Document& a = Open("src/a.c", "int leaf(void) { return 0; }\nint mid(void) { return leaf(); }\n");
  Document& b = Open("src/b.c", "int top(void) { return mid(); }\n");
  Document& c = Open("src/c.c", "/* nothing */\n");
  // The marks choose the documents to analyse, so they are set after reading and before
  // AnalyseCalls.
  a.flags |= kDocMarked;
  b.flags |= kDocMarked;
  c.flags |= kDocMarked;
  std::vector<std::string> progress;
  scanner.AnalyseCalls(editor, [&](const std::string& s) { progress.push_back(s); });
  EXPECT_EQ(progress.front(), "Vexal C parser");
  EXPECT_FALSE(c.flags & kDocMarked);
  // leaf is called from its own file and mid from b.c, so callers are gathered across the marked
  // documents. Document c holds no function and loses its mark.
  EXPECT_EQ(scanner.Functions(a)[0].calledBy.All(), (std::vector<std::string>{"mid"}));
  EXPECT_EQ(scanner.Functions(a)[1].calledBy.All(), (std::vector<std::string>{"top"}));
}

TEST_F(DocumentScannerTest, StructuresOfClosedDocumentsKeepTheirText) {
  Document& doc = Open("src/s.h", "struct pt {\n  int x;\n};\n");
  scanner.BuildStructureIndex(editor, {});
  ASSERT_TRUE(scanner.Structures().Find("pt"));
  scanner.DocumentClosing(doc);
  const auto* e = scanner.Structures().Find("pt");
  EXPECT_EQ(e->document, nullptr);
  // The kept text joins the three lines with CR LF, though the file was read with LF, and has no
  // line end after the last one.
  EXPECT_EQ(e->keptText, "struct pt {\r\n  int x;\r\n};");
  EXPECT_EQ(e->keptFile, "src/s.h");
}

TEST_F(DocumentScannerTest, SearchDefinitionAcrossDocumentsAndBrowseFile) {
  Open("src/lib.c", "int helper(int a)\n{\n  return a;\n}\n");
  Open("src/types.h", "struct pt {\n  int x;\n  int y;\n};\n");
  Document& doc = Open("src/main.c", "int main(void)\n{\n  p->y = helper(1) + counter;\n}\n");
  fs.Put("make/main.xrf", "1 src/other.c\rcounter 1 2\r");
  fs.Put("src/other.c", "/* other */\nint counter;\n");
  DocumentScanner::DefinitionContext ctx;
  ctx.makeFolder = "make";
  ctx.files = &fs;
  auto r = scanner.FindDefinitionAt(editor, doc, 3, 9, ctx);  // helper(
  EXPECT_EQ(r.what, "Function");
  EXPECT_EQ(r.place.file, "src/lib.c");
  EXPECT_EQ(r.place.line, 1);
  EXPECT_EQ(r.place.text, "int helper(int a)");
  r = scanner.FindDefinitionAt(editor, doc, 3, 5, ctx);  // ->y
  EXPECT_EQ(r.what, "Member");
  EXPECT_EQ(r.place.file, "src/types.h");
  EXPECT_EQ(r.place.line, 3);
  r = scanner.FindDefinitionAt(editor, doc, 3, 22, ctx);  // counter
  EXPECT_EQ(r.what, "Browse");
  EXPECT_EQ(r.place.file, "src/other.c");
  EXPECT_EQ(r.place.line, 2);
  ctx.makeFolder.reset();  // no project: no browse file
  r = scanner.FindDefinitionAt(editor, doc, 3, 22, ctx);
  EXPECT_EQ(r.what, "Definition");
  EXPECT_EQ(r.place.line, 3);
}

TEST_F(DocumentScannerTest, FortranAndEiffelFilesAreReportedForTheProject) {
  std::vector<std::string> chosen;
  // The callback runs during reading, so it has to be set before Open. C is not reported: three
  // files are opened and two names arrive.
  scanner.onLanguageChosen = [&](const LanguageDef& l) { chosen.push_back(l.name); };
  Document& f = Open("src/solve.f", "      SUBROUTINE SOLVE(A,N)\n      END\n");
  Open("src/stack.e", "class STACK end\n");
  Open("src/main.c", kSource);
  EXPECT_EQ(chosen, (std::vector<std::string>{"Fortran", "eiffel"}));
  EXPECT_EQ(Heads(f), (std::vector<std::string>{"SOLVE@1"}));
}

TEST_F(DocumentScannerTest, CommentRegionsStayOnTheirLinesThroughEdits) {
  Document& doc = Open("src/c.c", "int a; /* one\n two */\n// three\n");
  EXPECT_FALSE(scanner.RefreshCommentRegions(doc, false));  // language awareness off
  const DocumentCommentRegions* regions = scanner.RefreshCommentRegions(doc, true);
  ASSERT_TRUE(regions);
  ASSERT_EQ(regions->regions.size(), 2u);
  EXPECT_TRUE(doc.flags & kDocCommentRegionsOk);
  const auto& first = *regions->regions[0];
  EXPECT_EQ(doc.LineNumberOf(first.start.line()), 1u);
  EXPECT_EQ(first.start.offset(), 7u);
  EXPECT_EQ(doc.LineNumberOf(first.end.line()), 2u);
  EXPECT_EQ(first.end.offset(), 6u);
  // Lines inserted above move the regions with their lines.
  editor.SetDot(doc.LineAt(1), 0);
  ASSERT_TRUE(editor.InsertText("\n\n"));
  EXPECT_EQ(doc.LineNumberOf(first.start.line()), 3u);
  EXPECT_EQ(doc.LineNumberOf(regions->regions[1]->end.line()), 5u);
  // Out of date: rebuilt on request.
  doc.flags &= ~kDocCommentRegionsOk;
  regions = scanner.RefreshCommentRegions(doc, true);
  // The pointer is fetched again after the rebuild; the earlier reference first is not used past
  // this point.
  ASSERT_EQ(regions->regions.size(), 2u);
  EXPECT_EQ(doc.LineNumberOf(regions->regions[0]->start.line()), 3u);
}

TEST_F(DocumentScannerTest, FirstDefinitionFollowsIncludes) {
  fs.Put("src/a.h", "#include \"b.h\"\n#include \"a.h\"\n");
  fs.Put("inc/b.h", "/* limit */\nextern int limit;\n");
  Document& doc = Open("src/m.c", "#include \"a.h\"\nint f(void) { return limit; }\n");
  DocumentScanner::DefinitionContext ctx;
  // a.h lies beside m.c, but b.h is only in inc, so reaching limit needs both the quoted-include
  // flag and the folder list.
  ctx.includes = {kFollowQuotedIncludes, {"inc"}, &fs};
  auto r = scanner.FindDefinitionAt(editor, doc, 2, 22, ctx);
  EXPECT_EQ(r.what, "Definition");
  EXPECT_EQ(r.place.file, "inc/b.h");
  EXPECT_EQ(r.place.line, 2);
  ctx.includes.flags = 0;  // not followed: only the cursor's own line names it
  r = scanner.FindDefinitionAt(editor, doc, 2, 22, ctx);
  EXPECT_EQ(r.what, "Definition");
  EXPECT_EQ(r.place.line, 2);
  EXPECT_EQ(r.place.file, "src/m.c");
}

TEST(DocumentLines, WalksFromEitherEnd) {
  Document doc("x");
  EXPECT_EQ(DocumentLines(doc).LineCount(), 0);
  EXPECT_EQ(DocumentLines(doc).Line(0), "");
}

}  // namespace
}  // namespace vexal::analysis
