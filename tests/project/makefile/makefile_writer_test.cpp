// The writer's steps: make folder, defaults, the old makefile, dependency runs, Fortran library.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

#include "platform/memory_file_system.h"
#include "project/makefile/makefile_writer.h"

namespace vexal::project {
namespace {

// Runs makefile generation on an in-memory file system and checks the text written, the project
// state it changes and the messages it raises. The fixture builds a context whose callbacks append
// to one recorder and whose dependency answers come from a table, so a test prepares folders and
// table entries first, then generates, then reads files and messages back. The last test leaves
// the fixture and runs the compiler-based finder against a fake process runner that logs the
// temporary files it was given.
struct Recorder {
  std::vector<std::string> errors, infos, output;
};

// Answers dependency runs from a table; sources named in `failing` fail.
class TableFinder : public DependencyFinder {
 public:
  // Keys must be spelled as the writer asks for them, in lower case with the full path: A.C of
  // project folder C:\P is looked up as c:\p\a.c.
  std::map<std::string, std::vector<std::string>> table;
  std::set<std::string> failing;
  // Returns one run per source in the order given, so run i belongs to source i. It does not stop
  // at a failing source; when later files end up without dependencies, that is the caller's doing.
  std::vector<DependencyRun> Find(const std::vector<std::string>& sources, const std::vector<std::string>&) override {
    std::vector<DependencyRun> runs;
    for (const auto& s : sources) {
      DependencyRun r;
      r.ran = true;
      r.commandLine = "ocm -M " + s;
      if (failing.count(s)) {
        r.failed = true;
        r.errorCode = 3;
      } else {
        // The index operator adds an empty entry for an unlisted source, so such a source counts
        // as a successful run without dependencies.
        r.lines = table[s];
      }
      runs.push_back(r);
    }
    return runs;
  }
};

class WriterTest : public ::testing::Test {
 protected:
  MemoryFileSystem fs;
  Recorder rec;
  TableFinder finder;
  // The callbacks capture the fixture and the finder is passed by address, so a context must not
  // outlive its test. Several contexts of one test share the same recorder.
  MakefileContext Context() {
    MakefileContext c{fs, "C:\\OCM", "C:\\OCM\\include", "C:\\P"};
    c.dependencies = &finder;
    c.showError = [this](const std::string& t) { rec.errors.push_back(t); };
    c.showInformation = [this](const std::string& t) { rec.infos.push_back(t); };
    c.output = [this](const std::string& t) { rec.output.push_back(t); };
    c.askYesNo = [](const std::string&) { return true; };
    return c;
  }
  // Leaves the make folder and hasMakeSettings at their defaults, so that generation has to choose
  // them; a test that wants a fixed folder sets both afterwards. The result of making C:\P is
  // ignored because a second call finds it already there.
  ProjectRecord Record(std::vector<std::string> files) {
    ProjectRecord p;
    p.stored.state.name = "p";
    p.stored.state.projectPath = "C:\\P";
    p.stored.state.compilerFlags = kConsoleApplication;
    for (auto& f : files) p.stored.data.files.push_back({f, {}});
    (void)fs.MakeDirectory("C:\\P");
    return p;
  }
};

TEST_F(WriterTest, DefaultsChooseTheMakeFolderAndNameTheTarget) {
  auto p = Record({"MAIN.C"});
  auto c = Context();
  ASSERT_TRUE(GenerateMakefile(p, c));
  const ProjectState& s = p.stored.state;
  EXPECT_EQ(s.makeDir, "C:\\P\\ocm");
  EXPECT_EQ(s.makeName, "C:\\OCM\\bin\\make.exe");
  EXPECT_EQ(s.exe, "p.exe");
  EXPECT_EQ(s.dbgExeName, "p.exe");
  EXPECT_EQ(s.errorFile, "C:\\P\\ocm\\p.err");
  EXPECT_TRUE(s.compilerFlags & kDebugInfo);
  // A reverse search starting at 0 can match only at index 0, so this checks that the text begins
  // with the signature.
  EXPECT_EQ(fs.Get("C:\\P\\ocm\\Makefile").rfind(kMakefileSignature, 0), 0u);
  EXPECT_TRUE(rec.errors.empty());
}

TEST_F(WriterTest, NumberedMakeFoldersAndTheirLimit) {
  auto p = Record({"MAIN.C"});
  (void)fs.MakeDirectory("C:\\P\\ocm");
  auto c = Context();
  ASSERT_TRUE(ChooseMakeFolder(p, c));
  EXPECT_EQ(p.stored.state.makeDir, "C:\\P\\ocm1");
  EXPECT_EQ(rec.infos, (std::vector<std::string>{"Project directory is:\nC:\\P\\ocm1"}));
  // With this loop the names ocm to ocm8 are taken: ocm was made above, ocm1 came from the first
  // call, and 2 to 8 are added here.
  for (int i = 2; i <= 8; ++i) (void)fs.MakeDirectory("C:\\P\\ocm" + std::to_string(i));
  auto q = Record({"MAIN.C"});
  EXPECT_FALSE(ChooseMakeFolder(q, c));
  EXPECT_EQ(rec.errors.back(), "Impossible to create a project subdir in\nC:\\P");
}

TEST_F(WriterTest, AForeignMakefileIsKeptAsMakefileOldAndOurOwnIsOverwritten) {
  auto p = Record({"MAIN.C"});
  // With settings present the given folder is used although it exists; without them the choice
  // would move on to ocm1.
  p.stored.state.hasMakeSettings = true;
  p.stored.state.makeDir = "C:\\P\\ocm";
  (void)fs.MakeDirectory("C:\\P\\ocm");
  fs.Put("C:\\P\\ocm\\Makefile", "all:\n\techo mine\n");
  // Occupies the target name of the rename, to show that the previous content gives way to the
  // newer foreign makefile.
  fs.Put("C:\\P\\ocm\\Makefile.old", "older");
  auto c = Context();
  ASSERT_TRUE(GenerateMakefile(p, c));
  EXPECT_EQ(fs.Get("C:\\P\\ocm\\Makefile.old"), "all:\n\techo mine\n");
  // The rename notice arrives through showError although generation succeeds, so it counts as an
  // error here and again in the size check below.
  EXPECT_EQ(rec.errors, (std::vector<std::string>{"C:\\P\\ocm\\Makefile renamed to C:\\P\\ocm\\Makefile.old"}));
  (void)fs.Remove("C:\\P\\ocm\\Makefile.old");
  // The makefile now in place is the one the first call wrote. Makefile.old was removed just
  // before, so its absence afterwards proves that nothing was renamed.
  ASSERT_TRUE(GenerateMakefile(p, c));
  EXPECT_FALSE(fs.Has("C:\\P\\ocm\\Makefile.old"));
  EXPECT_EQ(rec.errors.size(), 1u);
}

TEST_F(WriterTest, AFailedDependencyRunLeavesLaterFilesWithoutDependenciesAndSaysSoOnce) {
  auto p = Record({"A.C", "B.C", "C.C"});
  finder.table["c:\\p\\a.c"] = {"C:\\P\\A.H"};
  finder.table["c:\\p\\c.c"] = {"C:\\P\\C.H"};
  // The failing source stands in the middle: A.C before it keeps A.H, while C.C after it is
  // written with an empty list although the table has C.H for it.
  finder.failing = {"c:\\p\\b.c"};
  auto c = Context();
  ASSERT_TRUE(GenerateMakefile(p, c));
  std::string text = fs.Get("C:\\P\\ocm\\Makefile");
  EXPECT_NE(text.find("A_C=\\\n\tC:\\P\\A.H\\\n\n"), std::string::npos);
  EXPECT_NE(text.find("C_C=\\\n\n"), std::string::npos) << text;
  ASSERT_EQ(rec.errors.size(), 1u);
  EXPECT_EQ(rec.errors[0], "Impossible to execute\nocm -M c:\\p\\b.c\nto find out the dependencies.\nError code 3");
  EXPECT_EQ(rec.output.size(), 1u);
}

TEST_F(WriterTest, FortranAddsItsLibraryOnce) {
  auto p = Record({"A.F"});
  // The library is already listed with a folder and in capitals; it must still be recognised, or
  // libf77.lib would be appended to it.
  p.stored.state.libraries = "C:\\OCM\\lib\\LIBF77.LIB";
  auto c = Context();
  ASSERT_TRUE(GenerateMakefile(p, c));
  EXPECT_EQ(p.stored.state.libraries, "C:\\OCM\\lib\\LIBF77.LIB");
  auto q = Record({"A.F"});
  ASSERT_TRUE(GenerateMakefile(q, c));
  // The second run meets the entry added by the first, and the list must not grow.
  ASSERT_TRUE(GenerateMakefile(q, c));
  EXPECT_EQ(q.stored.state.libraries, "libf77.lib");
}

TEST_F(WriterTest, AnUnknownTypeAsksForAFileProcessor) {
  auto p = Record({"MAIN.C", "GRAM.Y"});
  // This context has no askFileProcessor, so the unknown GRAM.Y can only be reported and
  // generation fails. Setting the callback below lets the same record succeed.
  auto c = Context();
  EXPECT_FALSE(GenerateMakefile(p, c));
  EXPECT_EQ(rec.errors.back(), "Cannot generate the makefile");
  EXPECT_EQ(rec.infos.back(), "I do not know how to handle GRAM.Y\nPlease define how it should be handled in the makefile");
  c.askFileProcessor = [](const std::string&) { return FileProcessorEntry{"GRAM.Y", "yacc GRAM.Y", "GRAM.C"}; };
  EXPECT_TRUE(GenerateMakefile(p, c));
  EXPECT_NE(fs.Get("C:\\P\\ocm\\Makefile").find("gram.c:\tgram.y\n\tyacc gram.y\n"), std::string::npos);
}

// Records each run's temporary file; the compiler "writes" one line into it.
class FakeCompiler : public ProcessRunner {
 public:
  explicit FakeCompiler(MemoryFileSystem& fs) : fs_(fs) {}
  // Expects the temporary file in the second argument behind a three-character option prefix, and
  // the source in the last. The name is logged before the failure check, so a failing run is
  // counted too.
  ProcessResult Run(const ProcessSpec& spec) override {
    std::lock_guard lock(m_);
    std::string temp = spec.args.at(1).substr(3);
    temps.push_back(temp);
    // Fails without creating the temporary file, so the finder has to cope with one that never
    // appeared.
    if (spec.args.back().find("bad") != std::string::npos) return {true, 2, {}};
    // The two lines differ on purpose: the first ends in CR LF, the second in LF and holds an
    // escaped space. For F0.C they must be read as C:\INC\F0.C.H and C:\MY DIR\X.H.
    fs_.Put(temp, "C:\\INC\\" + spec.args.back().substr(spec.args.back().rfind('\\') + 1) + ".H\r\nC:\\MY\\ DIR\\X.H\n");
    return {true, 0, {}};
  }
  std::vector<std::string> temps;

 private:
  MemoryFileSystem& fs_;
  std::mutex m_;
};

TEST(CompilerDependencyFinder, EachRunHasItsOwnTemporaryFileWhichIsDeleted) {
  MemoryFileSystem fs;
  std::vector<std::string> sources;
  for (int i = 0; i < 20; ++i) {
    sources.push_back("C:\\S\\F" + std::to_string(i) + ".C");
    fs.Put(sources.back(), "int x;");
  }
  // Gets no file, unlike the others, and lands at index 20; bad.c follows at 21.
  sources.push_back("C:\\S\\MISSING.C");
  fs.Put("C:\\S\\bad.c", "");
  sources.push_back("C:\\S\\bad.c");
  FakeCompiler compiler(fs);
  CompilerDependencyFinder finder(compiler, fs, "C:\\OCM", "C:\\MK", 4);
  auto runs = finder.Find(sources, {"C:\\OCM\\include"});
  ASSERT_EQ(runs.size(), sources.size());
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(runs[i].lines, (std::vector<std::string>{"C:\\INC\\F" + std::to_string(i) + ".C.H", "C:\\MY DIR\\X.H"}));
  EXPECT_FALSE(runs[20].ran);
  EXPECT_TRUE(runs[21].failed);
  EXPECT_EQ(runs[21].errorCode, 2);
  std::set<std::string> distinct(compiler.temps.begin(), compiler.temps.end());
  // 22 sources less the missing one make 21 compiler runs. A smaller set would mean that two runs
  // shared a file name.
  EXPECT_EQ(distinct.size(), 21u);
  for (const auto& t : distinct) EXPECT_FALSE(fs.Has(t)) << t;
}

}  // namespace
}  // namespace vexal::project
