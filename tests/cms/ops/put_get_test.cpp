// Check-in and check-out: numbering of new revisions, byte-exact round trips, the identical
// file question, log messages and the journal records.
#include "cms_fixture.h"
#include "cms/ops/put_several.h"

#include "cms/archive/cms_reader.h"
#include "cms/ops/revision_compare.h"

namespace vexal::cms {
namespace {

TEST_F(CmsTest, FirstPutCreatesRevisionOneOne) {
  ASSERT_TRUE(PutText("x.c", "int x;\n"));
  std::string a = Archive();
  EXPECT_EQ(a.substr(0, 34), "This is a CMS file. Do NOT edit!\r\n");
  EXPECT_NE(a.find("Head     1.1;\r\n"), std::string::npos);
  EXPECT_NE(a.find("Log\r\n@Initial revision\r\n@"), std::string::npos);
  EXPECT_TRUE(output.Has("Initial revision: 1.1"));
  EXPECT_TRUE(output.Has("Put command done. Termination code 1"));
  EXPECT_EQ(GetText("x.c"), "int x;\r\n");
  ASSERT_TRUE(PutText("y.c", "y\n", "2"));
  EXPECT_NE(Archive("y.c").find("Head     2.1;"), std::string::npos);
}

TEST_F(CmsTest, NewRevisionNumbersFollowLocks) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  ASSERT_TRUE(PutText("x.c", "3\n"));
  // A lock of the head gives the next trunk revision.
  ASSERT_NE(GetText("x.c", "1.3", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "4\n"));
  EXPECT_TRUE(output.Has("New revision 1.4, last revision was 1.3"));
  // A lock of an older revision starts a branch there, then a second one.
  ASSERT_NE(GetText("x.c", "1.2", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "2 branched\n"));
  EXPECT_TRUE(output.Has("New revision 1.2.1.1, last revision was 1.2"));
  ASSERT_NE(GetText("x.c", "1.2", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "2 again\n"));
  EXPECT_TRUE(output.Has("New revision 1.2.2.1, last revision was 1.2"));
  // A lock of a branch tip continues that branch.
  ASSERT_NE(GetText("x.c", "1.2.1.1", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "2 branched more\n"));
  EXPECT_TRUE(output.Has("New revision 1.2.1.2, last revision was 1.2.1.1"));
  EXPECT_EQ(GetText("x.c", "1.2.1"), "2 branched more\r\n");
  EXPECT_EQ(GetText("x.c", "1.2.2.1"), "2 again\r\n");
  EXPECT_EQ(GetText("x.c"), "4\r\n");
  // Explicit numbers.
  ASSERT_TRUE(PutText("x.c", "five\n", "1.2.1"));
  EXPECT_EQ(GetText("x.c", "1.2.1.3"), "five\r\n");
  ASSERT_TRUE(PutText("x.c", "two\n", "2"));
  EXPECT_EQ(GetText("x.c"), "two\r\n");
  EXPECT_EQ(GetText("x.c", "2.1"), "two\r\n");
  EXPECT_EQ(GetText("x.c", "1"), "4\r\n");  // the newest of level 1
}

TEST_F(CmsTest, RefusedNumbers) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PutText("x.c", std::to_string(i) + "\n"));
  const std::string before = Archive();
  struct Case {
    const char* revision;
    const char* error;
  } cases[] = {
      {"1.3", "Number 1.3 too small. It should be greater than 1.5"},
      {"1.9.1", "Branch 1.9 not found"},
      {"nosuch", "Symbolic number nosuch is undefined."},
      {"1.%", "Incorrect revision number: 1.%"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(PutText("x.c", "new\n", c.revision)) << c.revision;
    EXPECT_EQ(prompt.errors.back(), c.error);
  }
  EXPECT_EQ(Archive(), before);
}

TEST_F(CmsTest, UnchangedFileAsksAndNoDeletesTheWorkingFile) {
  ASSERT_TRUE(PutText("x.c", "same\n"));
  EXPECT_FALSE(PutText("x.c", "same\n", "", 0));  // answer No, working file not kept
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "File w/x.c is identical to revision 1.1 Save anyway?");
  EXPECT_TRUE(output.Has("put aborted w/x.c erased."));
  EXPECT_FALSE(fs.Has("w/x.c"));
  EXPECT_FALSE(PutText("x.c", "same\n"));  // kept
  EXPECT_TRUE(output.Has("put aborted w/x.c not erased."));
  EXPECT_TRUE(fs.Has("w/x.c"));
  prompt.Queue(Answer::Yes);
  EXPECT_TRUE(PutText("x.c", "same\n"));
  EXPECT_EQ(GetText("x.c", "1.2"), "same\r\n");
  EXPECT_EQ(GetText("x.c", "1.1"), "same\r\n");  // through an empty script
  EXPECT_NE(Archive().find("Text\r\n@@\r\n"), std::string::npos);
}

TEST_F(CmsTest, PutDeletesTheWorkingFileOnlyWhenAskedTo) {
  ASSERT_TRUE(PutText("x.c", "a\n", "", 0));
  EXPECT_FALSE(fs.Has("w/x.c"));
  ASSERT_TRUE(PutText("x.c", "b\n", "", kPutLock));
  EXPECT_TRUE(fs.Has("w/x.c"));
  EXPECT_NE(Archive().find("Locks    alice:1.2;"), std::string::npos);
}

TEST_F(CmsTest, LogMessages) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n", "", kPutKeepSource, std::string("x")));
  ASSERT_TRUE(PutText("x.c", "3\n", "", kPutKeepSource, std::string(" \t\n ")));
  ASSERT_TRUE(PutText("x.c", "4\n", "", kPutKeepSource, std::string(9000, 'm')));
  CmsArchive a;
  CmsDiagnostics diag;
  ASSERT_TRUE(ReadCmsArchive(Archive(), "x.c", a, diag));
  EXPECT_EQ(diag.counted, 0);
  EXPECT_EQ(a.FindText("1.2")->log, "x\n");
  EXPECT_EQ(a.FindText("1.3")->log, "Saved by alice  2000.1.1.0.3.0.\n");
  EXPECT_EQ(a.FindText("1.4")->log.size(), 4095u);
}

TEST_F(CmsTest, JournalRecords) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  ASSERT_TRUE(PutText("x.c", "3\n"));
  std::string j = Journal();
  EXPECT_NE(j.find("put        1.3r   1b   0f   3t 2000.1.1.0.3.0c 2000.1.1.0.3.0o alice x.c\r\n"), std::string::npos) << j;
  GetText("x.c", "1.1");
  EXPECT_NE(Journal().find("get        1.1r   3b   0f   3t 2000.1.1.0.1.0c"), std::string::npos);
  EXPECT_FALSE(fs.Has("w/CMS/_LOGFILE.LO_"));
}

TEST_F(CmsTest, DatesMustIncrease) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  clock.Advance(-120);
  ASSERT_TRUE(PutText("x.c", "2\n"));  // a clock gone back gives the second after the last revision
  EXPECT_NE(Archive().find("Date     2000.1.1.0.1.1;"), std::string::npos);
  fs.Put("w/x.c", "3\n");
  PutRequest r;
  r.file = "w/x.c";
  r.date = "2000.1.1.0.0.0";  // a date given on purpose must be later
  EXPECT_FALSE(Put(session, r));
  EXPECT_EQ(prompt.errors.back(), "Date 2000.1.1.0.0.0 is not later than 2000.1.1.0.1.1 in existing revision 1.2");
  r.date = "2001.02.03.04.05.06";
  ASSERT_TRUE(Put(session, r));
  EXPECT_NE(Archive().find("Date     2001.2.3.4.5.6;"), std::string::npos);
}

TEST_F(CmsTest, BinaryFilesAreStoredUuencoded) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i);
  ASSERT_TRUE(PutText("pic.BMP", bytes));
  EXPECT_NE(Archive("pic.BMP").find("Binary 1;"), std::string::npos);
  EXPECT_NE(Archive("pic.BMP").find("begin 0666 pic.BMP"), std::string::npos);
  std::string changed = bytes;
  changed[100] = 'x';
  ASSERT_TRUE(PutText("pic.BMP", changed));
  EXPECT_EQ(GetText("pic.BMP", "1.1"), bytes);
  EXPECT_EQ(GetText("pic.BMP"), changed);
  // Recognised by content too.
  ASSERT_TRUE(PutText("data.txt", std::string("a\0b\n", 4)));
  EXPECT_NE(Archive("data.txt").find("Binary 1;"), std::string::npos);
  EXPECT_EQ(GetText("data.txt"), std::string("a\0b\n", 4));
  // A CMS file of text keeps storing text, and still gives back every byte.
  ASSERT_TRUE(PutText("notes.txt", "plain\n"));
  ASSERT_TRUE(PutText("notes.txt", std::string("now\0binary\xff\n", 12)));
  EXPECT_NE(Archive("notes.txt").find("Binary 0;"), std::string::npos);
  EXPECT_EQ(GetText("notes.txt"), std::string("now\0binary\xff\r\n", 13));
  EXPECT_EQ(GetText("notes.txt", "1.1"), "plain\r\n");
}

TEST_F(CmsTest, GetAskesBeforeReplacingAWorkingFile) {
  ASSERT_TRUE(PutText("x.c", "stored\n"));
  fs.Put("w/x.c", "edited\n");
  GetRequest r;
  r.file = "w/x.c";
  EXPECT_FALSE(Get(session, r));  // answered No
  EXPECT_EQ(prompt.questions.back(), "w/x.c exists already. Erase it?");
  EXPECT_EQ(fs.Get("w/x.c"), "edited\n");
  prompt.Queue(Answer::Yes);
  EXPECT_TRUE(Get(session, r));
  EXPECT_EQ(fs.Get("w/x.c"), "stored\r\n");
}

TEST_F(CmsTest, ComparesRevisionsWithEachOtherAndWithTheWorkingFile) {
  ASSERT_TRUE(PutText("x.c", "a\nb\n"));
  ASSERT_TRUE(PutText("x.c", "a\nB\n"));
  fs.Put("w/x.c", "a  \nB\nc\n");
  struct Case {
    std::vector<std::string> revisions;
    int code;
    const char* title1;
    const char* title2;
  } cases[] = {
      {{}, 1, "x.c 1.2", "w/x.c"},
      {{"1.1"}, 1, "x.c 1.1", "w/x.c"},
      {{"1.1", "1.2"}, 1, "x.c 1.1", "x.c 1.2"},
      {{"1.2", "1.2"}, 0, "x.c 1.2", "x.c 1.2"},
  };
  for (const auto& c : cases) {
    RevisionComparison r;
    CompareRevisions(session, "w/x.c", c.revisions, {true, false}, r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.result.code, c.code);
    EXPECT_EQ(r.title1, c.title1);
    EXPECT_EQ(r.title2, c.title2);
  }
  RevisionComparison r;
  CompareRevisions(session, "w/x.c", {}, {true, false}, r);
  ASSERT_EQ(r.result.changes.size(), 1u);  // "a  " equals "a" when blanks are ignored
  EXPECT_EQ(r.result.changes[0].inserted, 1);
  CompareRevisions(session, "w/x.c", {"1.0"}, {}, r);
  EXPECT_EQ(r.error, "Can' get revision 1.0");
  CompareRevisions(session, "w/none.c", {}, {}, r);
  EXPECT_EQ(r.error, "File w/CMS/none.c not found!");
}

TEST_F(CmsTest, PutAllFindsChangedFilesAndPutsThemLocked) {
  ASSERT_TRUE(PutText("a.c", "a\n"));
  ASSERT_TRUE(PutText("b.c", "b\n"));
  fs.Put("w/a.c", "a changed\n");
  fs.Put("w/c.c", "new\n");
  std::vector<std::string> need = FilesNeedingCheckIn(session, {"w/a.c", "w/b.c", "w/c.c"});
  EXPECT_EQ(need, (std::vector<std::string>{"w/a.c", "w/c.c"}));
  EXPECT_EQ(PutSeveral(session, need, std::string("batch")), 2);
  EXPECT_EQ(GetText("a.c"), "a changed\r\n");
  EXPECT_NE(Archive("c.c").find("Locks    alice:1.1;"), std::string::npos);
  EXPECT_EQ(GetAll(session, {"w/a.c", "w/b.c"}, "w/rel"), 2);
  EXPECT_EQ(fs.Get("w/rel/b.c"), "b\r\n");
}

}  // namespace
}  // namespace vexal::cms

namespace vexal::cms {
namespace {

TEST_F(CmsTest, PutSeveralOneFileAtATimeWithOneMessageAndAStop) {
  fs.Put("w/a.c", "a\n");
  fs.Put("w/b.c", "b\n");
  fs.Put("w/c.c", "c\n");
  clock.Advance(60);
  PutSeveralRun run(session, {"w/a.c", "w/b.c", "w/c.c"}, std::nullopt);
  EXPECT_EQ(PutSeveralProgressText(run), "Putting 1 of 3: a.c");
  EXPECT_TRUE(run.Step());
  EXPECT_EQ(PutSeveralProgressText(run), "Putting 2 of 3: b.c");
  clock.Advance(3600);  // a slow run: the message stays the one made at its start
  EXPECT_TRUE(run.Step());
  EXPECT_EQ(PutSeveralSummary(run, true), "Stopped: 2 of 3 files put");
  // Stopped here: c.c is not touched.
  EXPECT_EQ(Archive("c.c"), "");
  EXPECT_FALSE(run.Done());
  const std::string a = Archive("a.c"), b = Archive("b.c");
  // 1.1 of each logs "Initial revision"; the description written is the one message.
  EXPECT_NE(a.find("Saved by alice  2000.1.1.0.1.0."), std::string::npos) << a;
  EXPECT_NE(b.find("Saved by alice  2000.1.1.0.1.0."), std::string::npos) << b;
  EXPECT_TRUE(run.Step());
  EXPECT_TRUE(run.Done());
  EXPECT_FALSE(run.Step());
  EXPECT_EQ(run.handled(), 3);
  EXPECT_EQ(PutSeveralSummary(run, true), "3 of 3 files put");
  EXPECT_EQ(PutSeveralProgressText(run), "3 of 3 files put");
}

}  // namespace
}  // namespace vexal::cms
