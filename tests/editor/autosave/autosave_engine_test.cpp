// The autosave engine over in-memory files: timer passes, deleting copies, the restore list and
// restoring into the editor, and what a kill during a pass leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "editor/autosave/autosave_engine.h"
#include "editor/text/text_fixture.h"

namespace vexal {
namespace {

// Runs the engine against an in-memory file system, with the clock passed in as kNow so that the
// header of a copy can be compared to the letter. Typed text marks a document modified,
// AutosaveAll writes it into kFolder behind a header line holding its path and the time,
// FindCopies reads those headers back, and RestoreInto puts the text into an editor and removes
// the copy. The document flags and the files in kFolder are the state these steps share, so the
// tests check both after a pass, a deletion or a restore.
const std::string kFolder = "C:\\ocm\\vexalautosave";
const LocalTime kNow{2026, 12, 18, 20, 1, 2};

class AutosaveTest : public testing::TextFixture {
 protected:
  // The engine gets only the path, so the folder has to be made here before a pass can write into
  // it. EXPECT is used because the ASSERT macros return and cannot stand in a constructor.
  AutosaveTest() : engine(fs, kFolder) { EXPECT_EQ(fs.MakeDirectory(kFolder).kind, FileError::None); }

  // The dot goes to the start of the text, so the typed string ends up in front of the first line:
  // "one" with "new " becomes "new one". The document stays current afterwards.
  Document& OpenModified(const std::string& path, const std::string& bytes, const std::string& typed) {
    Document& doc = Open(path, bytes);
    Dot(1, 0);
    EXPECT_TRUE(editor.InsertText(typed));
    EXPECT_TRUE(doc.flags & kDocModified);
    return doc;
  }
  std::vector<std::string> CopiesOnDisk() {
    std::vector<std::string> out;
    // The user's own files live in the same in-memory store, so only paths that begin with kFolder
    // count. The search at position 0 tests the prefix alone.
    for (const std::string& p : fs.Paths())
      if (p.rfind(kFolder, 0) == 0) out.push_back(p);
    return out;
  }

  AutosaveEngine engine;
};

TEST_F(AutosaveTest, PassCopiesEachModifiedDocumentOnceUntilItChangesAgain) {
  Document& a = OpenModified("C:\\SRC\\A.C", "one\r\n", "new ");
  Open("C:\\SRC\\B.C", "untouched\r\n");
  auto pass = engine.AutosaveAll(editor, kNow);
  EXPECT_EQ(pass.written, 1);
  EXPECT_FALSE(pass.error);
  ASSERT_EQ(CopiesOnDisk().size(), 1u);
  // The time fields carry no leading zeros: minute 1 and second 2 of kNow appear as "1.2".
  EXPECT_EQ(fs.Get(CopiesOnDisk()[0]), "Autosaved C:\\SRC\\A.C 2026.12.18.20.1.2\r\nnew one\r\n");
  EXPECT_TRUE(a.flags & kDocAutosaved);
  EXPECT_EQ(engine.AutosaveAll(editor, kNow).written, 0) << "nothing changed since";
  // B.C was opened last and is current. Without the switch the typing would modify B.C, and the
  // last pass would still report one copy, but of the wrong document.
  editor.MakeViewCurrent(*std::find_if(editor.views().begin(), editor.views().end(),
                                       [&](const auto& v) { return &v->document() == &a; })->get());
  ASSERT_TRUE(editor.InsertText("x"));
  EXPECT_EQ(engine.AutosaveAll(editor, kNow).written, 1);
}

TEST_F(AutosaveTest, EqualNamesInOtherFoldersGetCopiesOfTheirOwn) {
  OpenModified("C:\\APP\\MAIN.C", "app\r\n", "1");
  OpenModified("C:\\LIB\\MAIN.C", "lib\r\n", "2");
  EXPECT_EQ(engine.AutosaveAll(editor, kNow).written, 2);
  const auto listing = engine.FindCopies();
  ASSERT_EQ(listing.copies.size(), 2u);
  // A set, so the order of the listing does not matter. Pairing path and text shows that neither
  // copy overwrote the other and that each header belongs to its own text.
  std::set<std::string> texts;
  for (const auto& c : listing.copies) texts.insert(c.copy.path + "=" + c.copy.text);
  EXPECT_EQ(texts, (std::set<std::string>{"C:\\APP\\MAIN.C=1app", "C:\\LIB\\MAIN.C=2lib"}));
}

TEST_F(AutosaveTest, FailedWriteStopsThePassAndTheDocumentIsOfferedAgain) {
  Document& a = OpenModified("C:\\SRC\\A.C", "a\r\n", "1");
  Document& b = OpenModified("C:\\SRC\\B.C", "b\r\n", "2");
  fs.failWriteAfter = 0;
  const auto pass = engine.AutosaveAll(editor, kNow);
  EXPECT_EQ(pass.written, 0);
  ASSERT_TRUE(pass.error);
  // The search text ends at the tilde, which leaves the rest of the copy's name open.
  EXPECT_NE(pass.error->find("Impossible to autosave C:\\ocm\\vexalautosave\\a.c~"), std::string::npos) << *pass.error;
  EXPECT_NE(pass.error->find(". Disk Full?"), std::string::npos);
  EXPECT_FALSE(a.flags & kDocAutosaved);
  // B.C comes after the failed document and is not tried, so its flag must stay clear too, or the
  // next pass would skip it.
  EXPECT_FALSE(b.flags & kDocAutosaved);
  EXPECT_TRUE(engine.FindCopies().copies.empty()) << "a write cut short leaves no copy to restore";
  // The simulated failure is used up by the first pass, so this one writes both documents without
  // a reset.
  EXPECT_EQ(engine.AutosaveAll(editor, kNow).written, 2);
}

TEST_F(AutosaveTest, SavingDeletesTheCopyAndTheNormalEndDeletesTheRest) {
  Document& a = OpenModified("C:\\SRC\\A.C", "a\r\n", "1");
  OpenModified("C:\\SRC\\B.C", "b\r\n", "2");
  ASSERT_EQ(engine.AutosaveAll(editor, kNow).written, 2);
  engine.DeleteCopy(a);
  // The flag goes together with the file. If it stayed set, the document would count as having a
  // copy that no longer exists.
  EXPECT_FALSE(a.flags & kDocAutosaved);
  EXPECT_EQ(CopiesOnDisk().size(), 1u);
  engine.DeleteAllCopies();
  EXPECT_TRUE(CopiesOnDisk().empty());
}

TEST_F(AutosaveTest, RestoreListOffersOnlyCopiesAndStopsAtAnUnreadableOne) {
  fs.Put(kFolder + "\\notes.txt", "my own notes\r\n");
  // The header makes this a copy, not the name, which has no tilde. The path itself contains
  // blanks, so only the last blank separates it from the time.
  fs.Put(kFolder + "\\a b.c", "Autosaved C:\\My Dir\\A B.C 2026.1.2.3.4.5\r\nkept\r\n");  // named the old way
  // This header is complete, so the temporary name is what marks the file as half written.
  fs.Put(kFolder + "\\~vx7.tmp", "Autosaved C:\\HALF.C 2026.1.2.3.4.5\r\nha");
  auto listing = engine.FindCopies();
  ASSERT_FALSE(listing.error);
  ASSERT_EQ(listing.copies.size(), 1u);
  EXPECT_EQ(listing.copies[0].copy.path, "C:\\My Dir\\A B.C");
  // The display text is in lower case, while the path above keeps its case for opening the
  // document.
  EXPECT_EQ(listing.copies[0].display, "c:\\my dir\\a b.c 2026.1.2.3.4.5");
  EXPECT_TRUE(fs.Has(kFolder + "\\notes.txt")) << "other files are left alone";
  EXPECT_FALSE(fs.Has(kFolder + "\\~vx7.tmp")) << "half a copy is removed";
  fs.unreadable.insert(kFolder + "\\a b.c");
  listing = engine.FindCopies();
  ASSERT_TRUE(listing.error);
  EXPECT_EQ(*listing.error, "Impossible to reopen " + kFolder + "\\a b.c ???\nAborting restore");
  EXPECT_TRUE(listing.copies.empty());
}

TEST_F(AutosaveTest, FolderIsCreatedWhenMissingAndProbedInsideWhenThere) {
  AutosaveEngine fresh(fs, "C:\\ocm2\\vexalautosave");
  EXPECT_EQ(fresh.PrepareFolder(), FolderState::Created);
  EXPECT_TRUE(fs.IsDirectory("C:\\ocm2\\vexalautosave"));
  EXPECT_EQ(fresh.PrepareFolder(), FolderState::Ready);
  // The folder exists by now, so Paths lists files only, and an empty result means the probe left
  // nothing behind.
  EXPECT_TRUE(fs.Paths().empty()) << "the probe file is gone again";
  fs.failWriteAfter = 0;  // the probe cannot be written
  EXPECT_EQ(fresh.PrepareFolder(), FolderState::Unwritable);
}

TEST_F(AutosaveTest, RestoredTextIsTheTypedTextModifiedWithTheFileUntouched) {
  OpenModified("C:\\My Dir\\A B.C", "line one\r\nline two\r\n", "typed ");
  ASSERT_EQ(engine.AutosaveAll(editor, kNow).written, 1);
  const std::string expected = editor.document().Text();

  // The next start: the document is read from its file again, then the copy goes into it.
  Editor next(fs, prompt, clock);
  Document* doc = next.FindDocument("C:\\My Dir\\A B.C", true);
  next.MakeViewCurrent(next.NewView(*doc));
  next.ReadFile(*doc, "C:\\My Dir\\A B.C");
  // Set after the read and before the restore, so a time stamped by the restore would replace the
  // 42.
  doc->fileTime = 42;
  const auto listing = engine.FindCopies();
  ASSERT_EQ(listing.copies.size(), 1u);
  ASSERT_TRUE(engine.RestoreInto(next, listing.copies[0]));
  EXPECT_EQ(doc->Text(), expected);
  // The literal backs up the comparison above, which would also pass if both editors lost the same
  // text. The final line end of the file is not part of Text.
  EXPECT_EQ(doc->Text(), "typed line one\nline two");
  EXPECT_TRUE(doc->flags & kDocModified);
  EXPECT_EQ(doc->fileTime, 42) << "the file time is kept";
  EXPECT_EQ(fs.Get("C:\\My Dir\\A B.C"), "line one\r\nline two\r\n") << "the user's file is untouched";
  EXPECT_TRUE(engine.FindCopies().copies.empty()) << "the copy is deleted once restored";
}

TEST_F(AutosaveTest, CopyOfADeletedFileRestoresIntoANewDocument) {
  fs.Put(kFolder + "\\gone.c~0000", "Autosaved C:\\SRC\\GONE.C 2026.1.2.3.4.5\r\nint gone;\r\n");
  const auto listing = engine.FindCopies();
  ASSERT_EQ(listing.copies.size(), 1u);
  Document* doc = editor.FindDocument(listing.copies[0].copy.path, true);
  editor.MakeViewCurrent(editor.NewView(*doc));
  // A failed read still leaves an empty document with a view, and that is what the copy is
  // restored into.
  EXPECT_FALSE(editor.ReadFile(*doc, doc->name())) << "the file does not exist any more";
  ASSERT_TRUE(engine.RestoreInto(editor, listing.copies[0]));
  EXPECT_EQ(doc->Text(), "int gone;");
  EXPECT_EQ(doc->name(), "C:\\SRC\\GONE.C");
  EXPECT_TRUE(doc->flags & kDocModified);
  // Restoring fills the editor only. The file comes back when the user saves, which is why the
  // document must be marked modified.
  EXPECT_FALSE(fs.Has("C:\\SRC\\GONE.C"));
}

TEST_F(AutosaveTest, ErasingTheCopiesLeavesOtherFiles) {
  fs.Put(kFolder + "\\notes.txt", "mine");
  // A header with no text after it is still a copy, as an empty document would leave one.
  fs.Put(kFolder + "\\x.c~1", "Autosaved C:\\X.C 2026.1.2.3.4.5\r\n");
  // Erase works from the listing, so a file without a header never reaches it.
  engine.Erase(engine.FindCopies().copies);
  EXPECT_FALSE(fs.Has(kFolder + "\\x.c~1"));
  EXPECT_TRUE(fs.Has(kFolder + "\\notes.txt"));
}

}  // namespace
}  // namespace vexal
