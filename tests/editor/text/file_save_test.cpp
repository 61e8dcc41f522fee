// Saving: CR LF line ends, trailing blanks, backups, the identification stamp, the questions
// before saving, and failed writes that must leave the old file and the modified flag.
#include "editor/text/cms_stamp.h"
#include "editor/text/file_names.h"
#include "text_fixture.h"

namespace vexal::testing {
namespace {

using Saving = TextFixture;

TEST_F(Saving, WritesCrLfAndDropsTrailingBlanksInTheDocumentToo) {
  Document& doc = Open("S.TXT", "a  \nb\t\nlast");
  Dot(1, 3);
  editor.Insert(1, ' ');
  ASSERT_TRUE(editor.SaveDocument(doc));
  // The last line had no line end in the file and gets one on saving.
  EXPECT_EQ(fs.Get("S.TXT"), "a\r\nb\r\nlast\r\n");
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"a", "b", "last"}));
  EXPECT_EQ(DotPos(), (Pos{1, 1}));  // came back to the shortened end
  EXPECT_FALSE(doc.flags & kDocModified);
  // The document takes the time of the file just written, so that a later check for outside
  // changes does not take this save for one.
  EXPECT_EQ(doc.fileTime, fs.now);
}

TEST_F(Saving, AnUnmodifiedDocumentCountsAsSaved) {
  Document& doc = Open("S.TXT", "x  \n");
  // A value of 0 makes the very first write fail, so the success below shows that none was tried.
  // The blanks and the bare LF in the file stay as they were.
  fs.failWriteAfter = 0;
  EXPECT_TRUE(editor.SaveDocument(doc));
  EXPECT_EQ(fs.Get("S.TXT"), "x  \n");
}

TEST_F(Saving, ANewFileIsCreated) {
  Document* doc = editor.FindDocument("new dir/n.c", true);
  editor.MakeViewCurrent(editor.NewView(*doc));
  // File system calls return an error value that is false on success, so EXPECT_FALSE means the
  // folder was made.
  EXPECT_FALSE(fs.MakeDirectory("new dir"));
  editor.ReadFile(*doc, "new dir/n.c");
  editor.InsertText("int main;");
  ASSERT_TRUE(editor.SaveDocument(*doc));
  EXPECT_EQ(fs.Get("new dir/n.c"), "int main;\r\n");
}

struct BackupCase {
  const char* path;
  const char* backup;
};

// The backup name puts a tilde in front of the extension and keeps at most three characters of the
// result: C becomes ~C and TXT becomes ~TX. Without an extension, ".~" is added to the name. The
// dot in the folder D.V1 must not be taken for the start of an extension.
TEST_F(Saving, BackupsKeepTheOldFileUnderItsBackupName) {
  editor.editorFlags = kEditorBackups;
  for (BackupCase c : {BackupCase{"D/X.C", "D/X.~C"}, BackupCase{"D/NOTES.TXT", "D/NOTES.~TX"},
                       BackupCase{"D.V1/Makefile", "D.V1/Makefile.~"}}) {
    // An older backup is already there and has to be replaced; it must neither stop the save nor
    // survive it.
    fs.Put(c.backup, "stale backup");
    Document& doc = Open(c.path, "old\n");
    editor.InsertText("new ");
    ASSERT_TRUE(editor.SaveDocument(doc)) << c.path;
    EXPECT_EQ(fs.Get(c.path), "new old\r\n") << c.path;
    EXPECT_EQ(fs.Get(c.backup), "old\n") << c.path;
  }
  // Nothing is left over beside the files.
  EXPECT_EQ(fs.Paths(), (std::vector<std::string>{"D.V1/Makefile", "D.V1/Makefile.~", "D/NOTES.TXT", "D/NOTES.~TX",
                                                   "D/X.C", "D/X.~C"}));
}

TEST_F(Saving, BackupNames) {
  EXPECT_EQ(BackupName("C:\\SRC\\A.C"), "C:\\SRC\\A.~C");
  EXPECT_EQ(BackupName("A.TXT"), "A.~TX");
  EXPECT_EQ(BackupName("my dir.d/README"), "my dir.d/README.~");
}

// A write that fails at any step leaves the old file whole and the document modified.
TEST_F(Saving, AFailedWriteLeavesTheOldFileAndTheModifiedFlag) {
  for (bool backups : {false, true}) {
    // failAt picks the step that fails. A save without backups has one such point here, and a save
    // with backups has three, 0 to 2.
    for (int failAt = 0; failAt < (backups ? 3 : 1); ++failAt) {
      // A fresh file system for each round, so that a backup from the round before cannot hide a
      // loss. The object is assigned to, not replaced, so references to it stay valid.
      fs = MemoryFileSystem();
      prompt.errors.clear();
      editor.editorFlags = backups ? kEditorBackups : 0;
      Document& doc = Open("K.TXT", "precious\n");
      editor.InsertText("edit ");
      fs.failWriteAfter = failAt;
      EXPECT_FALSE(editor.SaveDocument(doc)) << backups << failAt;
      EXPECT_EQ(fs.Get("K.TXT"), "precious\n") << backups << failAt;
      EXPECT_TRUE(doc.flags & kDocModified) << backups << failAt;
      EXPECT_EQ(prompt.errors.size(), 1u);
      fs.failWriteAfter = -1;
      // The retry works only because the modified flag survived; without it the document would
      // count as saved and the file would keep the old text.
      ASSERT_TRUE(editor.SaveDocument(doc));
      EXPECT_EQ(fs.Get("K.TXT"), "edit precious\r\n");
    }
  }
}

// With backups, when the new file cannot take the old one's place and the old one cannot go
// back either, the old text stays as the backup and the new text beside it.
TEST_F(Saving, WhenTheOldFileCannotGoBackBothTextsStay) {
  editor.editorFlags = kEditorBackups;
  Document& doc = Open("K.TXT", "precious\n");
  editor.InsertText("edit ");
  // Refuses each rename onto K.TXT, both that of the new file and that of the backup on its way
  // back. Moving K.TXT away to K.~TX is still allowed.
  fs.refusedRenameTargets = {"K.TXT"};
  EXPECT_FALSE(editor.SaveDocument(doc));
  EXPECT_EQ(fs.Get("K.~TX"), "precious\n");
  EXPECT_EQ(fs.Get("K.TXT.~vx1"), "edit precious\r\n");
  EXPECT_TRUE(doc.flags & kDocModified);
  EXPECT_EQ(prompt.errors.size(), 1u);
  fs.refusedRenameTargets.clear();
  // A retry must cope with what the failed save left: no K.TXT, a backup and a leftover new file.
  ASSERT_TRUE(editor.SaveDocument(doc));
  EXPECT_EQ(fs.Get("K.TXT"), "edit precious\r\n");
}

TEST_F(Saving, WritingByPathNeedsADocumentOfThatName) {
  Document& doc = Open("W.TXT", "text  \n");
  // Writing by path does not look at the modified flag: this document was never edited, yet its
  // text is written, with the blanks dropped and CR LF added.
  EXPECT_TRUE(editor.WriteFile("w.txt"));  // the current document, named without regard to case
  EXPECT_EQ(fs.Get("w.txt"), "text\r\n");
  EXPECT_FALSE(editor.WriteFile("OTHER.TXT"));
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"Internal error: File OTHER.TXT does not exist!"});
  // With the document given, the path may be any name and no document needs to carry it.
  EXPECT_TRUE(editor.WriteFile(doc, "COPY.TXT"));  // a copy elsewhere leaves the file time alone
  EXPECT_EQ(fs.Get("COPY.TXT"), "text\r\n");
}

// Both ways of saving must refuse, including the one with backups, which moves the old file aside
// instead of writing over it. Each attempt reports once, so the two attempts of a round leave the
// same message twice.
TEST_F(Saving, LockedAndReadOnlyFilesCannotBeOpenedForWriting) {
  for (bool backups : {false, true}) {
    editor.editorFlags = backups ? kEditorBackups : 0;
    prompt.errors.clear();
    Document& doc = Open("L.TXT", "x\n");
    editor.InsertText("y");
    fs.locked.insert("L.TXT");
    EXPECT_FALSE(editor.SaveDocument(doc));
    fs.locked.clear();
    EXPECT_FALSE(fs.SetReadOnly("L.TXT", true));
    EXPECT_FALSE(editor.SaveDocument(doc));
    EXPECT_EQ(prompt.errors, std::vector<std::string>(2, "Impossible to open L.TXT for writing!"));
    EXPECT_EQ(fs.Get("L.TXT"), "x\n");
    EXPECT_TRUE(doc.flags & kDocModified);
    // Made writable again so that the next round can set up the same file.
    EXPECT_FALSE(fs.SetReadOnly("L.TXT", false));
  }
}

TEST_F(Saving, AnIncompleteDocumentAsksFirst) {
  fs.Put("I.TXT", "part\n");
  fs.unreadable.insert("I.TXT");
  Document& doc = OpenExisting("I.TXT");
  // The file can be read again, so only the document's incomplete mark can hold up the save.
  fs.unreadable.clear();
  editor.InsertText("typed");
  prompt.Queue(Answer::No);
  EXPECT_FALSE(editor.SaveDocument(doc));
  EXPECT_EQ(fs.Get("I.TXT"), "part\n");
  prompt.Queue(Answer::Yes);
  EXPECT_TRUE(editor.SaveDocument(doc));
  EXPECT_EQ(prompt.questions, (std::vector<std::string>{"File contains truncated lines\nSave anyway?",
                                                        "File contains truncated lines\nSave anyway?"}));
  // Once the user has agreed and the save has worked, file and document hold the same text, so the
  // mark goes and later saves do not ask.
  EXPECT_FALSE(doc.flags & kDocIncomplete);
}

TEST_F(Saving, SyntaxErrorsAskWhenTheCheckIsOn) {
  editor.hooks.chooseLanguage = [](std::string_view ext) {
    LanguageChoice c;
    c.isC = ext == "C";
    return c;
  };
  editor.hooks.syntaxCheck = [](Document&) { return std::optional<std::string>("line 1: missing ;"); };
  Document& doc = Open("E.C", "int x\n");
  editor.InsertText(" ");
  editor.editorFlags = 0;
  EXPECT_TRUE(editor.SaveDocument(doc));  // the check is off
  // The first save cleared the modified flag. Without another edit the second would return true
  // before it reached the check.
  editor.InsertText(" ");
  editor.editorFlags = kEditorCheckSyntaxOnSave;
  // No answer is queued, so the question is answered No and the save is given up.
  EXPECT_FALSE(editor.SaveDocument(doc));
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"line 1: missing ;\nSave?"});
}

TEST_F(Saving, IdentificationLineGetsTheDate) {
  clock.Set(1700000000);  // 2023-11-14 22:13:20 UTC
  Document& doc = Open("ID.C", "/* x */\nstatic char *_CMSID = \"$Id$ $D:                        $ rest\";\n");
  editor.InsertText(" ");
  ASSERT_TRUE(editor.SaveDocument(doc));
  EXPECT_TRUE(doc.flags & kDocHasCmsId);
  // The date takes 19 of the 24 places between "$D:" and the next "$". The other 5 stay blank, so
  // the line keeps its length.
  EXPECT_EQ(Lines(doc)[1], "static char *_CMSID = \"$Id$ $D:2023.11.14.22.13.20     $ rest\";");
}

// The stamp is written in place through a pointer and cannot lengthen the line. Five places take
// just "2024." of the date. A line without "$D:" returns false, and the bare declaration up to the
// equals sign is not an identification line.
TEST(CmsStamp, ShortRoomCutsTheDateAndNoFieldChangesNothing) {
  std::string line = "static char *_CMSID = \"$D:12345$\";";
  EXPECT_TRUE(StampCmsIdDate(line.data(), line.size(), "2024.1.2.3.4.5"));
  EXPECT_EQ(line, "static char *_CMSID = \"$D:2024.$\";");
  line = "static char *_CMSID = \"no date\";";
  EXPECT_FALSE(StampCmsIdDate(line.data(), line.size(), "2024.1.2.3.4.5"));
  EXPECT_FALSE(IsCmsIdLine("static char *_CMSID ="));
}

TEST_F(Saving, TemporaryFilesAreDeletedAtTheEnd) {
  fs.Put("T1", "a");
  fs.Put("T2", "b");
  editor.RememberTemporaryFile("T1");
  editor.RememberTemporaryFile("T2");
  editor.DeleteTemporaryFiles();
  EXPECT_FALSE(fs.Has("T1"));
  EXPECT_FALSE(fs.Has("T2"));
}

}  // namespace
}  // namespace vexal::testing
