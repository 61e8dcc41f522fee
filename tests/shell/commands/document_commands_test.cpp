// The document commands over in-memory files and a host that records what it was asked.
#include "shell/commands/document_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text/text_fixture.h"

namespace vexal {
namespace {

// Runs the document commands through a real CommandTable against the fixture's in-memory files,
// with a host that plays the user and the windows. A test sets the host's answer before it runs a
// command, then looks at the files, the documents and what the host recorded. Changed supplies
// documents with unsaved text in windows of their own, and Run dispatches as if a document were
// open.
class RecordingHost : public DocumentCommandHost {
 public:
  std::string AskFileName(FileQuestion) override {
    asked = true;
    // An empty answer stands for a question the user cancelled.
    return answer;
  }
  void Open(const std::string& text) override { opened.push_back(text); }
  void CloseCurrent() override { ++closed; }
  void RefreshCurrent() override { ++refreshed; }
  void RefreshTitle(EditView& view) override { retitled.push_back(view.document().name()); }
  void RefreshFrameTitle() override {}
  void Warn(std::string_view text, std::string_view) override { warnings.emplace_back(text); }
  void NoteInsertedText(std::uint32_t first, std::uint64_t length) override { inserted.emplace_back(first, length); }

  std::string answer;
  bool asked = false;
  std::vector<std::string> opened, retitled, warnings;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> inserted;
  int closed = 0, refreshed = 0;
};

class DocumentCommandsTest : public testing::TextFixture {
 protected:
  // The body runs after table and host are built, though they are declared further down, so both
  // can be handed over here.
  DocumentCommandsTest() { AddDocumentCommands(table, editor, host); }
  // A document in a window of its own, changed in memory only.
  EditView& Changed(const std::string& path) {
    Document& doc = Open(path, "old\n");
    // A view with window 0 counts as having no window, and save all passes over it. Counting up
    // from 100 gives each view its own number, starting with 101.
    editor.view().window = ++nextWindow;
    editor.InsertText("new ");
    doc.flags |= kDocModified;
    return editor.view();
  }
  // The outcome is dropped, so a test has to check what the command did. A command with no row
  // would go unnoticed here.
  void Run(int command, std::intptr_t parameter = 0) { (void)table.Dispatch({command, parameter}, true); }

  CommandTable table;
  RecordingHost host;
  std::uintptr_t nextWindow = 100;
};

TEST_F(DocumentCommandsTest, SaveAllWritesEachChangedWindowAndKeepsTheCurrentView) {
  Changed("a.c");
  EditView& b = Changed("b.c");
  Document& unchanged = Open("c.c", "same\n");
  editor.view().window = ++nextWindow;
  Document& internal = Changed("d.c").document();
  internal.flags |= kDocInternal;
  EditView& hidden = Changed("e.c");
  hidden.window = 0;
  // b is neither the first nor the last view opened, so the check at the end shows that the
  // command goes back to it after visiting the others.
  editor.MakeViewCurrent(b);

  Run(1167);

  // Only the first seven characters are compared, which leaves the line end in the file open.
  EXPECT_EQ(fs.Get("a.c").substr(0, 7), "new old");
  EXPECT_EQ(fs.Get("b.c").substr(0, 7), "new old");
  EXPECT_EQ(fs.Get("d.c"), "old\n") << "an internal document is never saved";
  EXPECT_EQ(fs.Get("e.c"), "old\n") << "a view without a window is not saved";
  EXPECT_EQ(fs.Get("c.c"), "same\n");
  EXPECT_FALSE(unchanged.flags & kDocModified);
  EXPECT_EQ(host.retitled, (std::vector<std::string>{"a.c", "b.c"}));
  EXPECT_EQ(&editor.view(), &b);
}

TEST_F(DocumentCommandsTest, SavingTheScratchDocumentAsksForAName) {
  Open("untitled", "");
  editor.view().window = ++nextWindow;
  host.answer = "";
  Run(1103);
  EXPECT_TRUE(host.asked);
  EXPECT_EQ(fs.Get("untitled"), "");
}

TEST_F(DocumentCommandsTest, TextTypedIntoANewDocumentIsOfferedAndSavedUnderItsNewName) {
  Document& scratch = editor.scratch();
  EditView& view = editor.NewView(scratch);
  view.window = ++nextWindow;
  editor.MakeViewCurrent(view);
  EXPECT_FALSE(editor.OffersSaving(scratch));  // nothing typed yet
  editor.InsertText("int typed;");
  ASSERT_TRUE(scratch.flags & kDocModified);
  // The scratch document is offered although internal documents are not: d.c below is changed too,
  // yet its internal flag keeps it from being offered.
  EXPECT_TRUE(editor.OffersSaving(scratch));  // typed text is never dropped without a question
  Document& internal = Changed("d.c").document();
  internal.flags |= kDocInternal;
  EXPECT_FALSE(editor.OffersSaving(internal));
  // Changed made d.c the current view, so without this line the save would act on the wrong
  // document.
  editor.MakeViewCurrent(view);

  host.answer = "new.c";
  Run(1103);
  EXPECT_TRUE(host.asked);
  EXPECT_EQ(fs.Get("new.c").substr(0, 10), "int typed;");
  Document& saved = view.document();
  EXPECT_EQ(saved.name(), "new.c");
  EXPECT_FALSE(saved.flags & (kDocInternal | kDocModified));
  // A fresh, empty "untitled" takes the scratch's place, shown by the hidden view.
  EXPECT_NE(&editor.scratch(), &saved);
  EXPECT_EQ(editor.scratch().name(), "untitled");
  EXPECT_TRUE(editor.scratch().flags & kDocInternal);
  EXPECT_TRUE(editor.scratch().Empty());
  EXPECT_EQ(&editor.hiddenView().document(), &editor.scratch());
  EXPECT_EQ(editor.FindDocument("new.c", false), &saved);
  // The saved document goes with its window like any file.
  ASSERT_TRUE(editor.DeleteView(view));
  EXPECT_TRUE(editor.FreeDocument(saved));
  EXPECT_EQ(editor.FindDocument("untitled", false), &editor.scratch());
}

TEST_F(DocumentCommandsTest, InsertAFileTellsWhatUndoMustTakeAway) {
  struct Case {
    std::uint32_t dotLine;  // 3: after the last line
    const char* file;
    // Counts characters as the document holds them, where a line end is one character whatever the
    // file has. "x\r\nyz\r\n" gives 1 + 1 + 2 + 1 = 5, and "one" gives 4 because its missing line
    // end is added.
    std::uint64_t length;
  } cases[] = {{2, "x\r\nyz\r\n", 5}, {1, "one", 4}, {3, "p\nq", 4}};
  for (const Case& c : cases) {
    Document& doc = Open("main.c", "a\nb\n");
    editor.view().window = ++nextWindow;
    const std::string original = doc.Text();
    fs.Put("part.h", c.file);
    host.answer = "part.h";
    host.inserted.clear();
    Dot(c.dotLine, 0);
    Run(1139);
    ASSERT_EQ(host.inserted.size(), 1u) << c.file;
    EXPECT_EQ(host.inserted[0], (std::pair<std::uint32_t, std::uint64_t>{c.dotLine, c.length})) << c.file;
    // Taking that many characters from the start of that line gives the text back.
    Dot(host.inserted[0].first, 0);
    ASSERT_TRUE(editor.Delete(host.inserted[0].second, false));
    EXPECT_EQ(doc.Text(), original) << c.file;
  }
  host.answer = "missing.h";
  // Takes away the entry of the last case, so that an empty list means the missing file reported
  // nothing.
  host.inserted.clear();
  Run(1139);
  EXPECT_TRUE(host.inserted.empty());
}

TEST_F(DocumentCommandsTest, SaveAsRefusesTheNameOfAnotherOpenDocument) {
  Changed("other.c");
  // Opened second so that it is the current document, the one that Save As tries to rename.
  Changed("mine.c");
  host.answer = "other.c";
  Run(1104);
  EXPECT_EQ(host.warnings.size(), 1u);
  EXPECT_EQ(editor.document().name(), "mine.c");
  // The file on disk keeps its old text, and so do the unsaved changes in the other window stay
  // out of it.
  EXPECT_EQ(fs.Get("other.c"), "old\n");
}

TEST_F(DocumentCommandsTest, SaveAsSavesAsSaveDoesUnderTheNameAsTyped) {
  // Set before the documents are opened, so a.txt starts out as no C source and only its new name
  // can make it one.
  editor.hooks.chooseLanguage = [](std::string_view extension) {
    LanguageChoice c;
    c.isC = extension == "c";
    c.name = c.isC ? "C Language" : "";
    return c;
  };
  Changed("m.txt");
  Changed("z.txt");
  Document& doc = Changed("a.txt").document();
  ASSERT_FALSE(doc.flags & kDocCSource);
  // This file exists but is not open, so the name is not refused and its old text is replaced.
  fs.Put("y.c", "older\n", 5);
  host.answer = "y.c";
  Run(1104);
  EXPECT_EQ(doc.name(), "y.c");
  EXPECT_EQ(fs.Get("y.c").substr(0, 7), "new old") << "written under the name as typed";
  EXPECT_FALSE(fs.Has("Y.C"));
  EXPECT_FALSE(doc.flags & kDocModified);
  EXPECT_NE(doc.fileTime, 0) << "the file time is the saved file's, so no reload is offered";
  EXPECT_TRUE(doc.flags & kDocCSource) << "the new name's language";
  // a.txt comes before m.txt, but y.c belongs between m.txt and z.txt. The renamed document has to
  // move in the list, or a lookup that relies on the order could miss it.
  EXPECT_EQ(editor.FindDocument("Y.C", true), &doc) << "the list stays in order: no second document";
  EXPECT_EQ(editor.documents().size(), 4u);  // the scratch document and three
}

TEST_F(DocumentCommandsTest, AFailedSaveAsKeepsTheOldName) {
  Document& doc = Changed("a.c").document();
  // A locked file makes the write fail, which must leave the name, the changed flag and the lookup
  // by the old name as they were.
  fs.locked.insert("b.c");
  host.answer = "b.c";
  Run(1104);
  EXPECT_EQ(doc.name(), "a.c");
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_EQ(editor.FindDocument("a.c", false), &doc);
}

TEST_F(DocumentCommandsTest, OpenQuotesTheChosenPathAndCancelOpensNothing) {
  host.answer = "C:\\my files\\x.c";
  Run(1102);
  host.answer = "";
  Run(1102);
  // The parameter carries a pointer to the text, which goes to the host as it is, without quotes.
  // A parameter of 0 means there is no text, and nothing is opened.
  Run(1117, reinterpret_cast<std::intptr_t>("y.c 12"));
  Run(1117, 0);
  EXPECT_EQ(host.opened, (std::vector<std::string>{"\"C:\\my files\\x.c\"", "y.c 12"}));
}

}  // namespace
}  // namespace vexal
