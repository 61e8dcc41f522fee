// Faults found on real files and under crashes and full disks: names that would be left
// dangling by a deletion, two puts in one second, where a new branch's text goes, damaged CMS
// files that must not be rewritten, and lock files left by a failed write.
#include "cms_fixture.h"

#include "cms/ops/cms_names.h"
#include "cms/ops/semaphore.h"

namespace vexal::cms {
namespace {

size_t TextAt(const std::string& archive, const std::string& number) {
  return archive.find("\r\n\r\n" + number + "\r\nLog\r\n");
}

TEST_F(CmsTest, ARevisionStillNamedIsNotDeleted) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n", "", kPutKeepSource, std::nullopt));
  ASSERT_TRUE(PutText("x.c", "3\n"));
  AdminRequest name{.file = "w/x.c", .flags = kAdminSymbols | kAdminDefaultBranch, .defaultBranch = "1.2"};
  name.symbols = {{"1.2", "rel", false}};
  ASSERT_TRUE(Admin(name));
  const std::string before = Archive();
  AdminRequest del{.file = "w/x.c", .flags = kAdminDelete};
  del.deletions = {"1.2"};
  EXPECT_FALSE(Admin(del));
  EXPECT_EQ(Archive(), before);
  EXPECT_EQ(prompt.errors.back(), "Can't remove revision 1.2: the symbolic name rel and the default branch refer to it");

  AdminRequest unname{.file = "w/x.c", .flags = kAdminSymbols | kAdminDefaultBranch};
  unname.symbols = {{"", "rel", false}};
  ASSERT_TRUE(Admin(unname));
  EXPECT_TRUE(Admin(del));
  EXPECT_EQ(GetText("x.c", "1.1"), "1\r\n");
  EXPECT_EQ(GetText("x.c", "1.3"), "3\r\n");
}

TEST_F(CmsTest, TwoPutsInOneSecondTakeTheNextSecond) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  fs.Put("w/x.c", "2\n");
  PutRequest r{.file = "w/x.c"};
  ASSERT_TRUE(Put(session, r));  // the clock has not moved
  EXPECT_NE(Archive().find("Date     2000.1.1.0.1.1;"), std::string::npos);
  // A date given on purpose is never moved.
  fs.Put("w/x.c", "3\n");
  r.date = "2000.1.1.0.1.1";
  EXPECT_FALSE(Put(session, r));
  EXPECT_EQ(prompt.errors.back(), "Date 2000.1.1.0.1.1 is not later than 2000.1.1.0.1.1 in existing revision 1.2");
  // The next second rolls over minutes, days and years.
  EXPECT_EQ(OneSecondAfter("1999.12.31.23.59.59"), "2000.1.1.0.0.0");
  EXPECT_EQ(OneSecondAfter("2000.2.28.23.59.59"), "2000.2.29.0.0.0");
}

TEST_F(CmsTest, ANewBranchTextFollowsItsBranchPoint) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  ASSERT_TRUE(PutText("x.c", "3\n"));
  ASSERT_NE(GetText("x.c", "1.2", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "2 branched\n"));
  const std::string a = Archive();
  ASSERT_NE(TextAt(a, "1.2.1.1"), std::string::npos);
  EXPECT_LT(TextAt(a, "1.3"), TextAt(a, "1.2"));
  EXPECT_LT(TextAt(a, "1.2"), TextAt(a, "1.2.1.1"));
  EXPECT_LT(TextAt(a, "1.2.1.1"), TextAt(a, "1.1"));
  EXPECT_EQ(GetText("x.c", "1.2.1.1"), "2 branched\r\n");
  EXPECT_EQ(GetText("x.c", "1.1"), "1\r\n");
}

// Each of these reads (with or without a warning) but one of its revisions cannot be got,
// or it says more than this program can write: a put must leave it as it is.
TEST_F(CmsTest, ACmsFileThatCannotBeRebuiltIsNotRewritten) {
  ASSERT_TRUE(PutText("x.c", "1\n2\n"));
  ASSERT_TRUE(PutText("x.c", "1\n"));
  const std::string good = Archive();
  struct Case {
    std::string from, to, said;
  };
  const Case cases[] = {
      {"@a1 1\r\n2\r\n@", "@d5 1\r\n@", "EOF during edit"},
      {"Binary 0;", "Binary 1;", "binary CMS file"},
      {"Binary 0;", "Binary 77777777777777777777777777770;", "Incorrect number 77777777777777777777777777770 after Binary"},
      {"CmsVersion 2;", "CmsVersion 99;", "format version 99"},
  };
  for (const Case& c : cases) {
    std::string damaged = good;
    const size_t at = damaged.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    damaged.replace(at, c.from.size(), c.to);
    fs.Put("w/CMS/x.c", damaged);
    prompt.errors.clear();
    prompt.infos.clear();
    EXPECT_FALSE(PutText("x.c", "1\n3\n")) << c.to;
    EXPECT_EQ(Archive(), damaged) << c.to;
    bool named = false;
    for (const auto& e : prompt.errors) named = named || e.find(c.said) != std::string::npos;
    for (const auto& e : prompt.infos) named = named || e.find(c.said) != std::string::npos;  // warnings
    EXPECT_TRUE(named) << c.to << ": " << (prompt.errors.empty() ? "" : prompt.errors.front());
    AdminRequest lock{.file = "w/x.c", .flags = kAdminLock};
    EXPECT_FALSE(Admin(lock)) << c.to;
    EXPECT_EQ(Archive(), damaged) << c.to;
  }
  // A newer format is still read.
  std::string newer = good;
  newer.replace(newer.find("CmsVersion 2;"), 13, "CmsVersion 99;");
  fs.Put("w/CMS/x.c", newer);
  EXPECT_EQ(GetText("x.c", "1.1"), "1\r\n2\r\n");
}

// Creating a lock file on a full disk creates it empty and fails to write its line.
class FullDisk : public MemoryFileSystem {
 public:
  FileError CreateExclusive(const std::string& path, std::string_view bytes) override {
    if (!full) return MemoryFileSystem::CreateExclusive(path, bytes);
    if (FileError e = MemoryFileSystem::CreateExclusive(path, "")) return e;
    return FileError{FileError::Other, "No space left on device"};
  }
  bool full = false;
};

class FullDiskTest : public ::testing::Test {
 protected:
  FullDiskTest() : session{fs, clock, prompt, output, "alice", "w/CMS", {}} {
    EXPECT_FALSE(fs.MakeDirectory("w/CMS"));
    session.options.journalWaitMs = 0;
  }
  FullDisk fs;
  FixedClock clock{946684800};
  ScriptedPrompt prompt;
  RecordedOutput output;
  CmsSession session;
};

TEST_F(FullDiskTest, NoEmptyLockFileOutlivesAFullDisk) {
  fs.Put("w/x.c", "one\n");
  fs.full = true;
  PutRequest r{.file = "w/x.c"};
  EXPECT_FALSE(Put(session, r));
  EXPECT_EQ(prompt.errors.back(), "Write error. Is the disk full?");
  EXPECT_FALSE(fs.Has("w/CMS/_x.c_"));
  fs.full = false;
  ASSERT_TRUE(Put(session, r));  // space freed: nothing stays "in use"

  // The journal lock too: the line is dropped, said once, and no lock stays behind.
  fs.Put("w/x.c", "two\n");
  clock.Advance(5);
  fs.full = true;
  fs.Put("w/CMS/_x.c_", "");  // an empty semaphore from before this mend
  EXPECT_FALSE(Put(session, r));
  bool said = false;
  for (const auto& e : prompt.errors) said = said || e.find("names no holder") != std::string::npos;
  EXPECT_TRUE(said);
  bool ok = false;
  const std::string broken = BreakSemaphore(session, "x.c", "anyone", ok);
  EXPECT_TRUE(ok) << broken;
  EXPECT_FALSE(fs.Has("w/CMS/_x.c_"));
}

TEST_F(CmsTest, AStaleSemaphoreNamesItsHolderAndHowToBreakIt) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  fs.Put("w/CMS/_x.c_", "bob|x.c|1999.12.31.23.0.0\r\n");
  EXPECT_EQ(GetText("x.c"), "<failed>");
  const std::string said = prompt.errors.back();
  EXPECT_NE(said.find("CMS file w/CMS/x.c is in use"), std::string::npos) << said;
  EXPECT_NE(said.find("bob since 1999.12.31.23.0.0 (61 minutes ago)"), std::string::npos) << said;
  EXPECT_NE(said.find("--break-semaphore bob"), std::string::npos) << said;
}

TEST_F(CmsTest, AStaleJournalLockIsSaidOnceInTheOutputWindow) {
  session.options.journalTries = 3;
  fs.Put("w/CMS/_LOGFILE.LO_", "bob|1999.12.31.23.0.0\r\n");
  ASSERT_TRUE(PutText("x.c", "one\n"));
  ASSERT_TRUE(PutText("x.c", "two\n"));
  int said = 0;
  for (const auto& l : output.lines)
    if (l.find("Log file locked. No log") == 0) {
      ++said;
      EXPECT_NE(l.find("bob since 1999.12.31.23.0.0"), std::string::npos) << l;
      EXPECT_NE(l.find("--break-journal-lock"), std::string::npos) << l;
    }
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(fs.Has("w/CMS/LOGFILE.LOG"));
}

TEST_F(CmsTest, AGetIntoAFullDiskLeavesNoTruncatedFile) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  fs.failWriteAfter = 2;  // the journal's lock and line are written first
  EXPECT_EQ(GetText("x.c"), "<failed>");
  fs.failWriteAfter = -1;
  EXPECT_FALSE(fs.Has("w/out/x.c"));
}

}  // namespace
}  // namespace vexal::cms
