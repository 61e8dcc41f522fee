// The platform seams: argument quoting, atomic replacement on the real file system,
// the in-memory settings store and file system the other tests rely on, and program probing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "platform/path_key.h"
#include "platform/process_runner.h"
#include "platform/program_probe.h"
#include "platform/settings_store.h"
#include "platform/temp_files.h"

namespace vexal {
namespace {

TEST(QuoteWindowsArgument, FollowsTheRunTimeSplittingRules) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"with blank", "\"with blank\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\\b", "a\\\\b"},
      {"tab\there", "\"tab\there\""},
      {"x & del *", "\"x & del *\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteWindowsArgument(c.in), c.out) << c.in;
  // Each part is quoted by itself, so only the argument with a blank gains quotes.
  EXPECT_EQ(BuildWindowsCommandLine("C:\\bin\\make.exe", {"-f", "my make"}), "C:\\bin\\make.exe -f \"my make\"");
}

// An underscore separates machine, process and serial number in a name. A machine name therefore
// has its own underscores and dots turned into hyphens, is cut to 32 characters, and becomes "-"
// when empty, since the reader refuses an empty machine field.
TEST(TempFiles, NamesCarryTheirOwnerAndOnlyTheirOwnNamesAreRead) {
  EXPECT_EQ(TempFileName({"BUILD-PC", 4321}, 7), "~vxBUILD-PC_4321_7.tmp");
  EXPECT_EQ(MachineNameForFiles("pc.example_org"), "pc-example-org");
  EXPECT_EQ(MachineNameForFiles(""), "-");
  EXPECT_EQ(MachineNameForFiles(std::string(40, 'A')), std::string(32, 'A'));
  struct Case {
    const char* name;
    const char* machine;  // nullptr: not a temporary with an owner
    std::uint32_t process;
  } cases[] = {
      {"~vxBUILD-PC_4321_7.tmp", "BUILD-PC", 4321},
      {"~vxpc_1_1.tmp", "pc", 1},
      {"~vx4321_7.tmp", nullptr, 0},        // the older names carried no machine
      {"~vx7.tmp", nullptr, 0},
      {"~vxPC__7.tmp", nullptr, 0},
      {"~vx_12_7.tmp", nullptr, 0},
      {"~vxPC_12_7.tmp.bak", nullptr, 0},
      {"~vxPC_12_x.tmp", nullptr, 0},
      {"~vxPC_99999999999_1.tmp", nullptr, 0},  // past any process number
      {"~vxP.C_12_1.tmp", nullptr, 0},
      {"vxPC_12_1.tmp", nullptr, 0},
      {"~vx.tmp", nullptr, 0},
  };
  for (const auto& c : cases) {
    const auto owner = TempFileOwnerOf(c.name);
    // Stops the test at the first wrong verdict; for refused names the fields below are not looked
    // at.
    ASSERT_EQ(owner.has_value(), c.machine != nullptr) << c.name;
    if (owner) {
      EXPECT_EQ(owner->machine, c.machine) << c.name;
      EXPECT_EQ(owner->process, c.process) << c.name;
    }
  }
}

// Checks that clearing leftovers spares a temporary of a running process, one of another machine,
// and an ordinary file. The process number in the directory name keeps test runs going on at the
// same time apart.
TEST(TempFiles, RealFilesAreNamedAfterThisProcessAndItsLeftoversCleared) {
  namespace fs = std::filesystem;
  FileSystem& real = RealFileSystem();
  const TempFileOwner self = real.TemporaryOwner();
  const fs::path dir = fs::temp_directory_path() / ("vexal_temp_files_" + std::to_string(self.process));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_TRUE(real.ProcessRunning(self.process));
  // This is 2147483632, which is still positive as a signed 32-bit number.
  EXPECT_FALSE(real.ProcessRunning(0x7FFFFFF0u)) << "a number no process has";
  const std::string live = (dir / TempFileName(self, 999)).string();
  const std::string other = (dir / TempFileName({"SOME-OTHER-MACHINE", 1}, 1)).string();
  // The file calls return an error that tests false when there is none, so ASSERT_FALSE here
  // demands success.
  ASSERT_FALSE(real.WriteFile(live, "x"));
  ASSERT_FALSE(real.WriteFile(other, "x"));
  ASSERT_FALSE(real.WriteFileAtomic((dir / "kept.c").string(), "int x;"));
  // Zero is expected because none of the three files qualifies: live names this process, other
  // names a different machine, where process 1 is not ours to judge, and kept.c is no temporary
  // name.
  EXPECT_EQ(RemoveStaleTemporaries(real, dir.string()), 0);
  EXPECT_TRUE(fs::exists(live)) << "this process still runs";
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(dir / "kept.c"));
  fs::remove_all(dir);
}

// Keys ignore letter case, the kind of slash, leading "./" steps and a trailing slash, and the
// empty path equals ".". A leading "../" must stay, because it names a different directory.
TEST(PathKey, SpellingsOfOnePathMeetAndOthersDoNot) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"src/main.c", "SRC\\MAIN.C", true},  {"src/", "src", true},         {"./a.c", "a.c", true},
      {"././a.c", ".\\A.C", true},          {"", ".", true},              {"./", ".", true},
      {"a.c", "b.c", false},                 {"../a.c", "a.c", false},     {"src/a.c", "a.c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PathKey(c.a) == PathKey(c.b), c.same) << c.a << " " << c.b;
}

// Records what it was asked to run and answers with a fixed result.
class AnsweringRunner : public ProcessRunner {
 public:
  explicit AnsweringRunner(ProcessResult result) : result_(result) {}
  ProcessResult Run(const ProcessSpec& spec) override {
    // Kept as a copy so that a test can inspect it after the call; a second run would overwrite
    // it.
    asked = spec;
    return result_;
  }
  ProcessSpec asked;

 private:
  ProcessResult result_;
};

TEST(ProgramAnswers, OnlyAProgramThatStartsAndEndsWithZeroAnswers) {
  // The last case matters most: an exit code of 0 counts for nothing when the program never
  // started.
  struct Case {
    bool started;
    int exitCode;
    bool answers;
  } cases[] = {{true, 0, true}, {true, 1, false}, {false, -1, false}, {false, 0, false}};
  for (const Case& c : cases) {
    ProcessResult result;
    result.started = c.started;
    result.exitCode = c.exitCode;
    AnsweringRunner runner(result);
    EXPECT_EQ(ProgramAnswers(runner, "tool"), c.answers) << c.started << " " << c.exitCode;
    EXPECT_EQ(runner.asked.program, "tool");
    EXPECT_EQ(runner.asked.args, std::vector<std::string>{"--version"});
    EXPECT_FALSE(runner.asked.stdoutPath.empty()) << "its output goes nowhere, not to ours";
    EXPECT_FALSE(runner.asked.stderrPath.empty());
  }
  // Goes through the real runner, where a program that cannot be found must give false.
  EXPECT_FALSE(ProgramAnswers(RealProcessRunner(), "vexal-no-such-program-anywhere"));
}

class RealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the fixture's tests out of each other's files. A run with the same
    // seed may have left this directory behind, so it is emptied before use.
    dir_ = std::filesystem::temp_directory_path() /
           ("vexal-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(RealFiles, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  FileSystem& fs = RealFileSystem();
  std::string p = Path("a b.txt");
  ASSERT_FALSE(fs.WriteFileAtomic(p, "old\r\n"));
  // The second write meets an existing file and must replace all of it, leaving nothing of "old".
  ASSERT_FALSE(fs.WriteFileAtomic(p, std::string(100000, 'x')));
  std::string back;
  ASSERT_FALSE(fs.ReadFile(p, back));
  EXPECT_EQ(back, std::string(100000, 'x'));
  std::vector<DirEntry> entries;
  ASSERT_FALSE(fs.ListDirectory(dir_.string(), entries));
  // A leftover temporary would make this 2. It is an assertion because the next line reads
  // entries[0].
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "a b.txt");
}

// The quick listing gives the kinds the full one gives, links followed alike.
TEST_F(RealFiles, ListingKindsAgreeWithTheFullListing) {
  FileSystem& fs = RealFileSystem();
  ASSERT_FALSE(fs.MakeDirectory(Path("sub")));
  ASSERT_FALSE(fs.WriteFile(Path("file.c"), "x"));
  // Making links can fail, for example on Windows without the privilege. The error is dropped on
  // purpose, and the comparison then covers just sub and file.c.
  std::error_code ec;
  std::filesystem::create_directory_symlink(Path("sub"), Path("to-sub"), ec);
  std::filesystem::create_symlink(Path("file.c"), Path("to-file"), ec);
  std::vector<DirEntry> full, kinds;
  ASSERT_FALSE(fs.ListDirectory(dir_.string(), full));
  ASSERT_FALSE(fs.ListDirectoryKinds(dir_.string(), kinds));
  // Reduces a listing to sorted pairs of name and kind, so that neither the order nor the other
  // fields affect the comparison.
  auto named = [](std::vector<DirEntry> v) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& e : v) out.emplace_back(e.name, e.isDirectory);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(named(kinds), named(full));
  // Two empty listings would also be equal; this rules them out. With both links made there are
  // four entries.
  EXPECT_GE(kinds.size(), 2u);
}

TEST_F(RealFiles, ErrorsAreClassified) {
  FileSystem& fs = RealFileSystem();
  std::string bytes;
  EXPECT_EQ(fs.ReadFile(Path("missing"), bytes).kind, FileError::NotFound);
  EXPECT_EQ(fs.ReadFile(dir_.string(), bytes).kind, FileError::IsDirectory);
  EXPECT_FALSE(fs.CreateExclusive(Path("sem"), "me"));
  // The file from the line above already exists, so a second exclusive creation must be refused.
  EXPECT_EQ(fs.CreateExclusive(Path("sem"), "other").kind, FileError::Exists);
  EXPECT_EQ(fs.WriteFileAtomic(dir_.string(), "x").kind, FileError::IsDirectory);
}

TEST_F(RealFiles, DirectoriesTimesAndAppend) {
  FileSystem& fs = RealFileSystem();
  std::string sub = Path("one") + "/two/three";
  // Neither "one" nor "two" exists yet, so the call has to create the missing parents too.
  ASSERT_FALSE(fs.MakeDirectory(sub));
  EXPECT_TRUE(fs.IsDirectory(sub));
  std::string f = sub + "/log";
  // The first append also creates the file; the second brings it to the 2 bytes checked below.
  ASSERT_FALSE(fs.AppendFile(f, "a"));
  ASSERT_FALSE(fs.AppendFile(f, "b"));
  // Set after the appends, since a later write would renew the time.
  ASSERT_FALSE(fs.SetModified(f, 1000000000));
  auto info = fs.Stat(f);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 2u);
  EXPECT_EQ(info->modified, 1000000000);
}

TEST(MemorySettingsStore, KeysFoldCaseAndListSubkeys) {
  MemorySettingsStore s;
  // Unlike the file calls above, the store returns true for success.
  EXPECT_TRUE(s.Set("Software\\ocm\\Vexal\\Proj1", "Files", "3"));
  EXPECT_TRUE(s.Set("Software\\ocm\\Vexal", "TabSize", "4"));
  EXPECT_EQ(s.Get("SOFTWARE\\OCM\\VEXAL", "tabsize").value_or(""), "4");
  EXPECT_FALSE(s.Get("Software\\ocm\\Vexal", "Missing"));
  // Nothing was stored under this key itself; it exists as the parent of deeper ones.
  EXPECT_TRUE(s.KeyExists("Software\\ocm"));
  // Lists direct children by their bare names; the value TabSize is not among them.
  EXPECT_EQ(s.Subkeys("Software\\ocm\\Vexal"), std::vector<std::string>{"Proj1"});
  // Deleting a key takes its subkeys along, as the check on Proj1 shows.
  EXPECT_TRUE(s.DeleteKey("Software\\ocm\\Vexal"));
  EXPECT_FALSE(s.KeyExists("Software\\ocm\\Vexal\\Proj1"));
  s.failWrites = true;
  EXPECT_FALSE(s.Set("a", "b", "c"));
}

TEST(MemoryFileSystem, FailedAtomicWriteKeepsTheOldFile) {
  MemoryFileSystem fs;
  fs.Put("d/f.c", "old");
  // Makes the next write fail, and only that one: the same call succeeds below without a reset.
  fs.failWriteAfter = 0;
  EXPECT_TRUE(fs.WriteFileAtomic("d/f.c", "new text"));
  EXPECT_EQ(fs.Get("d/f.c"), "old");
  EXPECT_FALSE(fs.WriteFileAtomic("d/f.c", "new text"));
  EXPECT_EQ(fs.Get("d/f.c"), "new text");
  // The listing shows the file under its own name, beside what the interrupted write left.
  std::vector<DirEntry> entries;
  EXPECT_FALSE(fs.ListDirectory("d", entries));
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const DirEntry& e) { return e.name == "f.c"; }));
}

TEST(FixedClock, GivesUtcCalendarTime) {
  // 86400 * 365 seconds are the whole of 1970, and 3661 more are 1 hour, 1 minute and 1 second,
  // which gives 1971-01-01 01:01:01.
  FixedClock c(86400 * 365 + 3661);
  LocalTime t = c.LocalNow();
  EXPECT_EQ(t.year, 1971);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 1);
  EXPECT_EQ(t.minute, 1);
  EXPECT_EQ(t.second, 1);
}

}  // namespace
}  // namespace vexal
