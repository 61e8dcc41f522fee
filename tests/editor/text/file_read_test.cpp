// Reading files: line ends, long lines and odd bytes, missing and unreadable files, the
// language choice, reload and the check for files changed by another program.
#include <tuple>

#include "text_fixture.h"

namespace vexal::testing {
namespace {

// One row of the table: the raw bytes of a file and the lines the document must hold after reading
// it, without their line ends. Both use std::string rather than C strings, so a row can carry NUL
// bytes.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class ReadLines : public TextFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, SplitAsWritten) {
  // The name stays the same for every row, so only the bytes can change the outcome.
  Document& doc = Open("F.TXT", GetParam().bytes);
  EXPECT_EQ(Lines(doc), GetParam().lines);
  EXPECT_EQ(doc.lineCount(), GetParam().lines.size());
  // Reading must leave both bits clear, even where a save would write other bytes, as with a bare
  // LF. The 1200 character line must not count as cut either.
  EXPECT_EQ(doc.flags & (kDocModified | kDocIncomplete), 0u);
  EXPECT_TRUE(prompt.errors.empty());
  EXPECT_EQ(DotPos(), (Pos{1, 0}));
}

// LF ends a line and takes the CRs directly before it along, so "a\r\r\nb\n" gives "a" and "b",
// while the CR inside "a\rb" stays text. A last piece without LF is still a line, but a final LF
// opens no further one: "\n\n" is two empty lines and an empty file has none. The NUL row passes
// its length of 6, because a plain literal would end at the first NUL and leave just "a".
INSTANTIATE_TEST_SUITE_P(
    Files, ReadLines,
    ::testing::Values(ReadCase{"CrLf", "a\r\nbc\r\n", {"a", "bc"}}, ReadCase{"Lf", "a\nbc\n", {"a", "bc"}},
                      ReadCase{"LoneCrIsACharacter", "a\rb\n", {"a\rb"}},
                      ReadCase{"TwoCrBeforeLf", "a\r\r\nb\n", {"a", "b"}},
                      ReadCase{"NoFinalLineEnd", "a\nlast", {"a", "last"}}, ReadCase{"Empty", "", {}},
                      ReadCase{"OnlyALineEnd", "\r\n", {""}}, ReadCase{"EmptyLines", "\n\n", {"", ""}},
                      ReadCase{"NulBytes", std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string(1, '\0')}},
                      ReadCase{"LongLineStaysWhole", std::string(1200, 'x') + "\n497\n", {std::string(1200, 'x'), "497"}},
                      ReadCase{"Line497", std::string(497, 'y') + "\n", {std::string(497, 'y')}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

using Reading = TextFixture;

TEST_F(Reading, AMissingFileIsANewEmptyDocumentWithThatName) {
  Document* doc = editor.FindDocument("dir with blanks/new file.c", true);
  editor.MakeViewCurrent(editor.NewView(*doc));
  // False here means that nothing was read, not that something went wrong: no error is shown and
  // the document is not marked incomplete, so a later save has no reason to ask.
  EXPECT_FALSE(editor.ReadFile(*doc, "dir with blanks/new file.c"));
  EXPECT_TRUE(doc->Empty());
  EXPECT_EQ(doc->name(), "dir with blanks/new file.c");
  EXPECT_EQ(doc->flags & kDocIncomplete, 0u);
  EXPECT_TRUE(prompt.errors.empty());
}

// Unlike a missing file, this one exists and holds text the document lacks. The incomplete mark
// records that, and saving asks before it replaces such a file.
TEST_F(Reading, AnUnreadableFileIsReportedAndMarkedIncomplete) {
  fs.Put("LOCKED.TXT", "secret\n");
  fs.unreadable.insert("LOCKED.TXT");
  Document& doc = OpenExisting("LOCKED.TXT");
  EXPECT_TRUE(doc.Empty());
  EXPECT_TRUE(doc.flags & kDocIncomplete);
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"File read or write error."});
}

TEST_F(Reading, LanguageComesFromTheLastComponentsExtension) {
  std::vector<std::string> asked;
  // The hook gets the extension without its dot, and an empty one when the last component has
  // none. The dot in "src.v2" must not count, or Makefile would be asked about as "v2/Makefile".
  editor.hooks.chooseLanguage = [&](std::string_view ext) {
    asked.emplace_back(ext);
    LanguageChoice c;
    c.isC = ext == "c";
    c.name = c.isC ? "C Language" : "";
    return c;
  };
  Document& a = Open("src.v2/main.c", "int x;\n");
  EXPECT_TRUE(a.flags & kDocCSource);
  Document& b = Open("src.v2/Makefile", "all:\n");
  EXPECT_FALSE(b.flags & kDocCSource);
  EXPECT_EQ(asked, (std::vector<std::string>{"c", ""}));
}

TEST_F(Reading, ReloadAsksWhenModifiedAndKeepsLineAndColumn) {
  Document& doc = Open("R.TXT", "one\ntwo\nthree\n");
  Dot(3, 2);
  editor.InsertText("X");
  fs.Put("R.TXT", "1\n2\nTHREE\n4\n", 7);
  prompt.Queue(Answer::No);
  EXPECT_FALSE(editor.Reload());
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"Discard changes and reload?"});
  EXPECT_EQ(Lines(doc)[2], "thXree");
  prompt.Queue(Answer::Yes);
  EXPECT_TRUE(editor.Reload());
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"1", "2", "THREE", "4"}));
  EXPECT_EQ(DotPos(), (Pos{3, 3}));
  EXPECT_FALSE(doc.flags & kDocModified);
  EXPECT_EQ(doc.fileTime, 7);
}

// The document is unmodified, so no answer needs queuing. Both failures must be noticed before the
// old text is dropped. A file that has vanished is an error here, although a first read of a
// missing name passes silently.
TEST_F(Reading, AFailedReloadKeepsTheText) {
  Document& doc = Open("R.TXT", "keep\nme\n");
  fs.unreadable.insert("R.TXT");
  EXPECT_FALSE(editor.Reload());
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"keep", "me"}));
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"File read or write error."});
  fs.unreadable.clear();
  std::ignore = fs.Remove("R.TXT");
  EXPECT_FALSE(editor.Reload());
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"keep", "me"}));
  EXPECT_EQ(prompt.errors.back(), "File R.TXT not found!");
}

TEST_F(Reading, ExternalChangesAreOfferedOncePerChangeAndNeverForUntitled) {
  // A real file with the name of an untitled document, and with a time of its own. The first check
  // still counts 1, for W.TXT alone.
  fs.Put("untitled", "not ours\n", 50);
  Document& doc = Open("W.TXT", "old\n");
  fs.Put("W.TXT", "new\n", 99);
  prompt.Queue(Answer::Yes);
  // The result counts the changed files found, not the reloads: the later check that is answered
  // No returns 1 as well.
  EXPECT_EQ(editor.CheckExternalChanges(), 1);
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"File W.TXT has been changed. Reload from disk?"});
  EXPECT_EQ(Lines(doc), std::vector<std::string>{"new"});
  EXPECT_EQ(editor.CheckExternalChanges(), 0);
  // No answer is queued for this change, and the prompt then answers No.
  fs.Put("W.TXT", "newer\n", 120);
  EXPECT_EQ(editor.CheckExternalChanges(), 1);  // answered No: the text stays...
  EXPECT_EQ(Lines(doc), std::vector<std::string>{"new"});
  EXPECT_EQ(editor.CheckExternalChanges(), 0);  // ...and the same change is not asked again
  EXPECT_EQ(prompt.questions.size(), 2u);
}

TEST_F(Reading, ExternalChangeCheckComesBackToTheCurrentView) {
  Open("A.TXT", "a\n");
  // Taken while A is still current, since opening B makes another view the current one.
  EditView& a = editor.view();
  Document& b = Open("B.TXT", "b\n");
  EditView& bView = editor.view();
  editor.MakeViewCurrent(a);
  std::vector<EditView*> activated;
  editor.hooks.activateView = [&](EditView& v) { activated.push_back(&v); };
  fs.Put("B.TXT", "b2\n", 50);
  prompt.Queue(Answer::Yes);
  editor.CheckExternalChanges();
  EXPECT_EQ(Lines(b), std::vector<std::string>{"b2"});
  // The check switches to B's view for the changed file and then back to the view it started from.
  // A did not change, so its view appears just once, for the return.
  EXPECT_EQ(activated, (std::vector<EditView*>{&bView, &a}));
  EXPECT_EQ(&editor.view(), &a);
}

TEST_F(Reading, InsertFileReportsLinesAndMissingFiles) {
  std::string status;
  editor.hooks.showStatus = [&](const std::string& s) { status = s; };
  fs.Put("PART.TXT", "p1\np2\n");
  Document& doc = Open("A.TXT", "a\nb\n");
  Dot(2, 1);
  ASSERT_TRUE(editor.InsertFile("PART.TXT"));
  EXPECT_EQ(status, "2 lines read");
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"a", "p1", "p2", "b"}));
  EXPECT_EQ(PosOf(doc, editor.view().mark), (Pos{2, 0}));
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_FALSE(editor.InsertFile("NONE.TXT"));
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"File NONE.TXT not found!"});
}

}  // namespace
}  // namespace vexal::testing
