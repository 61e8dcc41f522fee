// What keeps revisions safe: atomic replacement, refusing damaged or unreadable CMS files,
// semaphores and the journal lock, and names that could not be read back or leave the folder.
#include "cms_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "cms/ops/semaphore.h"
#include "platform/temp_files.h"
#include "platform/environment.h"

namespace vexal::cms {
namespace {

TEST_F(CmsTest, AFailedWriteLeavesTheOldCmsFileWhole) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  const std::string before = Archive();
  for (int failAt = 0; failAt < 3; ++failAt) {
    fs.failWriteAfter = failAt;
    PutText("x.c", "two " + std::to_string(failAt) + "\n", "", 0);
    fs.failWriteAfter = -1;
    const std::string now = Archive();
    EXPECT_TRUE(now == before || now.find("two " + std::to_string(failAt)) != std::string::npos) << failAt;
    if (now == before) {
      EXPECT_TRUE(fs.Has("w/x.c")) << "the working file is only deleted once its revision is stored";
    }
  }
  EXPECT_EQ(GetText("x.c", "1.1"), "one\r\n");
  EXPECT_FALSE(fs.Has("w/CMS/_x.c_"));
}

TEST_F(CmsTest, TheNextOperationRemovesOnlyThisMachinesDeadTemporaries) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  struct Case {
    std::string path;
    bool removed;
  } cases[] = {
      {"w/CMS/" + TempFileName({"TESTPC", 77}, 1), true},    // this machine, process gone
      {"w/CMS/" + TempFileName({"testpc", 78}, 4), true},    // the machine's name in another case
      {"w/" + TempFileName({"TESTPC", 77}, 2), true},        // beside the working file
      {"w/CMS/" + TempFileName({"TESTPC", 100}, 3), false},  // a process that still runs
      {"w/CMS/" + TempFileName({"OTHERPC", 77}, 1), false},  // another machine sharing the folder
      {"w/CMS/~vx7.tmp", false},                             // names no machine
      {"w/CMS/~vxTESTPC_77_1.c", false},                     // not a temporary
      {"w/out/" + TempFileName({"TESTPC", 77}, 5), false},   // a folder the operation does not use
  };
  for (const auto& c : cases) fs.Put(c.path, "half a file");
  EXPECT_EQ(GetText("x.c"), "one\r\n");
  for (const auto& c : cases) EXPECT_EQ(fs.Has(c.path), !c.removed) << c.path;
}

TEST_F(CmsTest, APutKilledWhileWritingIsClearedAwayByTheNextProcess) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto& p : fs.Paths())
      if (TempFileOwnerOf(p.substr(p.find_last_of('/') + 1))) found.push_back(p);
    return found;
  };
  for (int failAt = 0; temporaries().empty() && failAt < 8; ++failAt) {
    fs.failWriteAfter = failAt;
    PutText("x.c", "two\n", "", 0);
    fs.failWriteAfter = -1;
  }
  ASSERT_FALSE(temporaries().empty()) << "a write cut short leaves its temporary";
  fs.owner.process = 200;  // the program is started again
  fs.runningProcesses = {200};
  ASSERT_TRUE(PutText("x.c", "three\n", "", 0));
  EXPECT_TRUE(temporaries().empty());
}

TEST_F(CmsTest, OnlyAMissingCmsFileStartsANewOne) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  const std::string before = Archive();
  fs.unreadable.insert("w/CMS/x.c");
  EXPECT_FALSE(PutText("x.c", "two\n"));
  fs.unreadable.clear();
  EXPECT_EQ(Archive(), before);
  EXPECT_NE(prompt.errors.back().find("Impossible to read the CMS file w/CMS/x.c"), std::string::npos);
}

TEST_F(CmsTest, DamagedCmsFilesAreNeverRewritten) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  ASSERT_TRUE(PutText("x.c", "two\n"));
  std::string damaged = Archive();
  damaged.replace(damaged.find("Head     1.2;"), 13, "Head     1.2 ");  // a warning only
  fs.Put("w/CMS/x.c", damaged);
  EXPECT_FALSE(PutText("x.c", "three\n"));
  EXPECT_EQ(Archive(), damaged);
  EXPECT_EQ(prompt.errors.back(), "PUT aborted; w/CMS/x.c unchanged.");
  AdminRequest lock;
  lock.file = "w/x.c";
  lock.flags = kAdminLock;
  EXPECT_FALSE(Admin(lock));
  EXPECT_EQ(Archive(), damaged);
  EXPECT_EQ(GetText("x.c"), "two\r\n");  // reading still works
  EXPECT_EQ(GetText("x.c", "1.1", kGetLock), "<failed>");
  EXPECT_EQ(Archive(), damaged);

  for (const std::string& garbage : {std::string("This is a CMS file. Do NOT edit!\r\nHead 1.1;\r\n"),
                                     std::string("\x01\x02\xff garbage", 12), std::string()}) {
    fs.Put("w/CMS/x.c", garbage);
    EXPECT_FALSE(PutText("x.c", "again\n"));
    EXPECT_EQ(Archive(), garbage);
  }
}

TEST_F(CmsTest, SemaphoreKeepsOthersOutAndOnlyItsHolderBreaksIt) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  fs.Put("w/CMS/_x.c_", "bob|x.c|2000.1.1.0.0.0\r\n");
  const std::string inUse =
      "CMS file w/CMS/x.c is in use: its semaphore _x.c_ held by bob since 2000.1.1.0.0.0 (2 minutes ago). When no "
      "operation is running any more, break it with: vexal-cli cms admin x.c --cms-dir w/CMS --break-semaphore bob";
  EXPECT_FALSE(PutText("x.c", "two\n"));
  EXPECT_EQ(prompt.errors.back(), inUse);
  EXPECT_EQ(GetText("x.c"), "<failed>");
  EXPECT_EQ(prompt.errors.back(), inUse);
  EXPECT_EQ(fs.Get("w/CMS/_x.c_"), "bob|x.c|2000.1.1.0.0.0\r\n");  // not removed by the refused ones
  bool ok = false;
  EXPECT_NE(BreakSemaphore(session, "x.c", "carol", ok).find("held by bob since 2000.1.1.0.0.0"), std::string::npos);
  EXPECT_FALSE(ok);
  std::string said = BreakSemaphore(session, "x.c", "bob", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(said, "Removed: The semaphore of x.c held by bob since 2000.1.1.0.0.0 (2 minutes ago)");
  EXPECT_TRUE(PutText("x.c", "two\n"));
}

// Each refusal names its reason, and the CMS file and the semaphore are as they were.
TEST_F(CmsTest, RefusedOperationsSayWhyAndLeaveTheCmsFileAlone) {
  ASSERT_TRUE(PutText("x.c", "one\n"));
  ASSERT_TRUE(PutText("x.c", "two\n"));
  const std::string whole = Archive();
  const std::size_t oldText = whole.find("\r\n\r\n\r\n1.1\r\nLog");
  ASSERT_NE(oldText, std::string::npos);
  const std::string textless = whole.substr(0, oldText);  // revision 1.1 without its text
  std::string bobsOnly = whole;
  bobsOnly.replace(bobsOnly.find("Access   ;"), 10, "Access   bob;");
  AdminRequest lock;
  lock.file = "w/x.c";
  lock.flags = kAdminLock;
  enum Op { GetLocked, Lock };
  struct Case {
    const char* what;
    Op op;
    std::string archive;  // empty: no CMS file
    bool held;            // the semaphore is held by someone else
    std::string login;
    std::string error;
  };
  const Case cases[] = {
      {"get of a missing CMS file", GetLocked, "", false, "alice", "File w/CMS/x.c not found!"},
      {"lock of a missing CMS file", Lock, "", false, "alice", "File w/CMS/x.c not found!"},
      {"get while the semaphore is held", GetLocked, whole, true, "alice", "CMS file w/CMS/x.c is in use"},
      {"lock while the semaphore is held", Lock, whole, true, "alice", "CMS file w/CMS/x.c is in use"},
      {"lock of a revision without its text", Lock, textless, false, "alice",
       "Can't find delta for revision 1.1; w/CMS/x.c is damaged and is not rewritten"},
      {"get by a login off the access list", GetLocked, bobsOnly, false,
       "alice", "User alice not on the access list"},
      {"lock by a login off the access list", Lock, bobsOnly, false,
       "alice", "User alice not on the access list"},
  };
  const std::string holder = "bob|x.c|2000.1.1.0.0.0\r\n";
  for (const Case& c : cases) {
    std::ignore = fs.Remove("w/CMS/x.c");
    std::ignore = fs.Remove("w/CMS/_x.c_");
    if (!c.archive.empty()) fs.Put("w/CMS/x.c", c.archive);
    if (c.held) fs.Put("w/CMS/_x.c_", holder);
    session.login = c.login;
    prompt.errors.clear();
    const bool ok = c.op == GetLocked ? GetText("x.c", "", kGetLock) != "<failed>" : Admin(lock);
    EXPECT_FALSE(ok) << c.what;
    ASSERT_FALSE(prompt.errors.empty()) << c.what;
    if (c.held)  // the holder is named after the refusal
      EXPECT_EQ(prompt.errors.front().substr(0, std::string(c.error).size() + 2), std::string(c.error) + ": ") << c.what;
    else
      EXPECT_EQ(prompt.errors.front(), c.error) << c.what;
    EXPECT_EQ(fs.Has("w/CMS/x.c"), !c.archive.empty()) << c.what;
    if (!c.archive.empty()) {
      EXPECT_EQ(Archive(), c.archive) << c.what;
    }
    EXPECT_EQ(fs.Has("w/CMS/_x.c_"), c.held) << c.what;
    if (c.held) {
      EXPECT_EQ(fs.Get("w/CMS/_x.c_"), holder) << c.what;
    }
  }
}

TEST_F(CmsTest, SemaphoreIsRemovedOnlyByItsOwner) {
  Semaphore mine(session, "x.c");
  std::string error;
  ASSERT_TRUE(mine.Acquire(error));
  Semaphore theirs(session, "x.c");
  EXPECT_FALSE(theirs.Acquire(error));
  EXPECT_EQ(error.substr(0, 60), "CMS file w/CMS/x.c is in use: its semaphore _x.c_ held by al");
  fs.Put("w/CMS/_x.c_", "bob|x.c|broken and taken\r\n");  // someone broke ours and took it
  EXPECT_EQ(mine.Release(), "Impossible to find the semaphore file for w/CMS/x.c");
  EXPECT_TRUE(fs.Has("w/CMS/_x.c_"));
}

TEST_F(CmsTest, JournalLockIsWaitedForThenTheLineDropped) {
  fs.Put("w/CMS/_LOGFILE.LO_", "bob|2000.1.1.0.0.0\r\n");
  ASSERT_TRUE(PutText("x.c", "one\n"));
  EXPECT_TRUE(prompt.errors.empty());  // said in the output window, not in a box per line
  bool said = false;
  for (const auto& line : output.lines) said = said || line.rfind("Log file locked. No log: ", 0) == 0;
  EXPECT_TRUE(said);
  EXPECT_FALSE(fs.Has("w/CMS/LOGFILE.LOG"));
  EXPECT_EQ(fs.Get("w/CMS/_LOGFILE.LO_"), "bob|2000.1.1.0.0.0\r\n");
  bool ok = false;
  BreakJournalLock(session, "bob", ok);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(PutText("x.c", "two\n"));
  EXPECT_NE(Journal().find("put        1.2r"), std::string::npos);
}

TEST_F(CmsTest, RefusesNamesThatCannotBeStoredOrLeaveTheFolder) {
  struct Case {
    const char* login;
    const char* file;
    const char* name;
    const char* error;
  } cases[] = {
      {"john.doe", "w/x.c", "", "cannot be recorded in a CMS file"},
      {"", "w/x.c", "", "User name empty?"},
      {"alice", "w/x$.c", "", "CMS file name may not contain $"},
      {"alice", "w/..", "", "Incorrect CMS file name"},
      {"alice", "w/_x.c_", "", "Incorrect CMS file name"},
      {"alice", "w/logfile.log", "", "Incorrect CMS file name"},
      {"alice", "w/CMS/x.c", "", "Cms directory should be different from current directory"},
      {"alice", "w/x.c", "rel 1", "cannot be stored"},
  };
  for (const auto& c : cases) {
    session.login = c.login;
    fs.Put(c.file, "text\n");
    PutRequest r;
    r.file = c.file;
    r.name = c.name;
    EXPECT_FALSE(Put(session, r)) << c.error;
    ASSERT_FALSE(prompt.errors.empty());
    EXPECT_NE(prompt.errors.back().find(c.error), std::string::npos) << prompt.errors.back();
  }
  EXPECT_EQ(fs.Get("w/CMS/x.c"), "text\n");  // only the working file of the CMS-folder case
  EXPECT_EQ(fs.Get("w/CMS/_x.c_"), "");
}

TEST_F(CmsTest, ReadOnlyCmsFilesAreReplacedAndTheOptionMakesThemReadOnly) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  EXPECT_FALSE(fs.SetReadOnly("w/CMS/x.c", true));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  EXPECT_FALSE(fs.Stat("w/CMS/x.c")->readOnly);
  session.options.makeReadOnly = true;
  ASSERT_TRUE(PutText("x.c", "3\n"));
  EXPECT_TRUE(fs.Stat("w/CMS/x.c")->readOnly);
  EXPECT_EQ(GetText("x.c", "1.1"), "1\r\n");
  EXPECT_EQ(GetText("x.c", "1.2", kGetLock), "2\r\n");
  EXPECT_TRUE(fs.Stat("w/CMS/x.c")->readOnly);
}

TEST_F(CmsTest, CreatesTheCmsFolderWhenAllowed) {
  session.cmsDir = "w/NEW";
  fs.Put("w/x.c", "a\n");
  PutRequest r;
  r.file = "w/x.c";
  EXPECT_FALSE(Put(session, r));
  EXPECT_EQ(prompt.questions.back(), "Cms directory does not exist. Create it?");
  prompt.Queue(Answer::Yes);
  EXPECT_TRUE(Put(session, r));
  EXPECT_TRUE(fs.Has("w/NEW/x.c"));
}

}  // namespace
}  // namespace vexal::cms

namespace vexal::cms {
namespace {

// The real files of this platform hold exactly the bytes the in-memory run produces: the
// text-mode rule is the program's own, so every build writes the same CMS file.
TEST(RealFiles, HoldTheSameBytesAsMemory) {
  const std::string dir = RealEnvironment().TempDirectory() + "/vexal-cms-" + std::to_string(std::rand());
  FileSystem& real = RealFileSystem();
  ASSERT_FALSE(real.MakeDirectory(dir + "/CMS"));
  MemoryFileSystem memory;
  EXPECT_FALSE(memory.MakeDirectory("m/CMS"));
  FixedClock clock(946684800);
  ScriptedPrompt prompt;
  RecordedOutput output;
  CmsSession onDisk{real, clock, prompt, output, "alice", dir + "/CMS", {}};
  CmsSession inMemory{memory, clock, prompt, output, "alice", "m/CMS", {}};
  const char* texts[] = {"a\r\nb\n", "a\r\nb\nc", "\r\n\r\n@\n"};
  for (const char* t : texts) {
    clock.Advance(60);
    EXPECT_FALSE(real.WriteFile(dir + "/x.c", t));
    memory.Put("m/x.c", t);
    PutRequest r;
    r.file = dir + "/x.c";
    ASSERT_TRUE(Put(onDisk, r));
    r.file = "m/x.c";
    ASSERT_TRUE(Put(inMemory, r));
  }
  std::string bytes;
  ASSERT_FALSE(real.ReadFile(dir + "/CMS/x.c", bytes));
  EXPECT_EQ(bytes, memory.Get("m/CMS/x.c"));
  GetRequest g;
  g.file = dir + "/x.c";
  g.flags = kGetRevision | kGetOverwrite;
  g.revision = "1.1";
  ASSERT_TRUE(Get(onDisk, g));
  ASSERT_FALSE(real.ReadFile(dir + "/x.c", bytes));
  EXPECT_EQ(bytes, "a\r\nb\r\n");  // the one text-mode rule of both builds
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace vexal::cms
