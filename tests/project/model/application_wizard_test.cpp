// The application wizard's arguments and what is made of its output file.
#include <gtest/gtest.h>

#include <functional>

#include "platform/memory_file_system.h"
#include "project/model/application_wizard.h"

namespace vexal::project {
namespace {

// Checks the exchange with an external wizard program: the command line built for it, the reading
// of the text it leaves behind, and the whole step that joins the two. A played process runner
// finds the "/out:" argument and writes prepared text to that path, so the step reads its answer
// through the in-memory file system as it would from a real program. The tests of the whole step
// vary the text, the exit code and whether the program starts, then check the name, files and
// problems that result.
TEST(WizardArguments, OneElementPerArgumentWithTheKind) {
  using V = std::vector<std::string>;
  EXPECT_EQ(WizardArguments(4242, "demo", "C:\\MY PROJ", "C:\\MY PROJ\\WIZ1.TMP", TargetKind::Console),
            (V{"/vexal:4242", "/prjname:demo", "/prjpath:C:\\MY PROJ", "/out:C:\\MY PROJ\\WIZ1.TMP", "/console"}));
  EXPECT_EQ(WizardArguments(1, "d", "C:\\P", "C:\\P\\o", TargetKind::Dll).back(), "/dll");
  // A Windows target adds no switch of its own, which leaves the four common arguments.
  EXPECT_EQ(WizardArguments(1, "w", "C:\\P", "C:\\P\\o", TargetKind::Windows).size(), 4u);
}

TEST(ParseWizardOutput, NameThenTwoFilesMadeRelative) {
  struct Case {
    const char* text;
    const char* name;
    std::vector<std::string> files;
  } cases[] = {
      {"Project: hello\nSource: c:\\work\\p\\hello.c\nResource: C:\\WORK\\P\\hello.rc\n", "hello", {"HELLO.C", "HELLO.RC"}},
      {"Project:hello\r\nSource:c:\\work\\p\\sub\\a.c\r\n", "hello", {"SUB\\A.C"}},
      {"Project: x\nSource: D:\\ELSE\\a.c\n", "x", {"D:\\ELSE\\A.C"}},
      {"Project: x\nSource: c:\\work\\pp\\a.c\n", "x", {"C:\\WORK\\PP\\A.C"}},  // not under C:\WORK\P
      {"Project: x\nSource: a.c\nResource: b.rc\nExtra: c.c\n", "x", {"A.C", "B.RC"}},  // three lines at most
      {"no colon here\nSource: a.c\n", "", {"A.C"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    // File names come back in capitals, and relative only when they lie below the folder itself:
    // C:\WORK\PP begins with the same letters as C:\WORK\P but keeps its full path. A first line
    // without a colon gives an empty name, yet the second line is still read.
    WizardOutput out = ParseWizardOutput(c.text, "C:\\WORK\\P");
    EXPECT_EQ(out.projectName, c.name) << c.text;
    EXPECT_EQ(out.files, c.files) << c.text;
  }
  std::string huge = "Project: big\nSource: " + std::string(9000, 'a') + "\n";
  // The at call throws when the list is empty, so overlong text must still yield a file, with its
  // name held to the limit.
  EXPECT_LE(ParseWizardOutput(huge, "C:\\W").files.at(0).size(), kWizardOutputLimit);
}

// Plays the wizard: writes `output` into the file named by "/out:" and answers `exitCode`.
class PlayedWizard : public ProcessRunner {
 public:
  // An empty output stands for a wizard that leaves no file, since Run then writes nothing.
  PlayedWizard(MemoryFileSystem& fs, std::string output, int exitCode, bool starts = true)
      : fs_(fs), output_(std::move(output)), exitCode_(exitCode), starts_(starts) {}
  ProcessResult Run(const ProcessSpec& spec) override {
    // Kept before the start check, so a test can look at the request even when the program does
    // not start.
    seen = spec;
    if (!starts_) return {false, -1, "not found"};
    for (const auto& a : spec.args)
      if (a.rfind("/out:", 0) == 0 && !output_.empty()) (void)fs_.WriteFile(a.substr(5), output_);
    return {true, exitCode_, {}};
  }
  ProcessSpec seen;

 private:
  MemoryFileSystem& fs_;
  std::string output_;
  int exitCode_;
  bool starts_;
};

// The target kind stays at its default, which the first test below sees as "/console". The
// requested name is itself among the known projects, so falling back to it must not count as a
// clash.
WizardRequest Request() {
  WizardRequest r;
  r.program = "C:\\VEXAL\\vexalwiz.exe";
  r.frame = 99;
  r.name = "demo";
  r.workingDirectory = "C:\\P";
  r.outputFile = "C:\\P\\WIZ.TMP";
  r.knownProjects = {"demo", "other"};
  return r;
}

TEST(RunApplicationWizard, TakesTheFilesAndTheNameAndDeletesTheOutput) {
  MemoryFileSystem fs;
  (void)fs.MakeDirectory("C:\\P");
  // The exit code is not zero, which here goes with accepted output; the next test shows that zero
  // discards it.
  PlayedWizard wizard(fs, "Project: hello\nSource: C:\\P\\hello.c\nResource: C:\\P\\hello.rc\n", 2);
  WizardStep step = RunApplicationWizard(wizard, fs, Request());
  EXPECT_TRUE(step.started);
  EXPECT_EQ(step.projectName, "hello");
  EXPECT_EQ(step.files, (std::vector<std::string>{"HELLO.C", "HELLO.RC"}));
  EXPECT_TRUE(step.problems.empty());
  EXPECT_FALSE(wizard.seen.hideWindow);
  EXPECT_EQ(wizard.seen.args.back(), "/console");
  EXPECT_FALSE(fs.Exists("C:\\P\\WIZ.TMP"));
}

TEST(RunApplicationWizard, ExitZeroOrNoOutputMeansNoFiles) {
  // The first pair has complete output but exit code 0, the second a nonzero code but no file.
  // Both must leave the requested name in place.
  for (auto [output, code] : {std::pair<const char*, int>{"Project: a\nSource: C:\\P\\a.c\n", 0}, {"", 3}}) {
    MemoryFileSystem fs;
    (void)fs.MakeDirectory("C:\\P");
    PlayedWizard wizard(fs, output, code);
    WizardStep step = RunApplicationWizard(wizard, fs, Request());
    EXPECT_TRUE(step.files.empty()) << output;
    EXPECT_EQ(step.projectName, "demo");
  }
}

TEST(RunApplicationWizard, AnUnusableNameIsRefusedAndTheFilesKept) {
  // The names break different rules: parent folders, a project that already exists, a space and a
  // slash.
  for (const char* name : {"..\\..\\Run", "other", "two words", "x/y"}) {
    MemoryFileSystem fs;
    (void)fs.MakeDirectory("C:\\P");
    PlayedWizard wizard(fs, std::string("Project: ") + name + "\nSource: C:\\P\\a.c\n", 1);
    WizardStep step = RunApplicationWizard(wizard, fs, Request());
    EXPECT_EQ(step.projectName, "demo") << name;
    // Refusing the name costs only the name: the source listed next to it is still taken.
    EXPECT_EQ(step.files, std::vector<std::string>{"A.C"}) << name;
    ASSERT_EQ(step.problems.size(), 1u) << name;
  }
}

TEST(RunApplicationWizard, AWizardThatDoesNotStartIsSaid) {
  MemoryFileSystem fs;
  PlayedWizard wizard(fs, "", 0, false);
  WizardStep step = RunApplicationWizard(wizard, fs, Request());
  EXPECT_FALSE(step.started);
  ASSERT_EQ(step.problems.size(), 1u);
  // The message must hold the full program path, so that the user can see which program was not
  // started.
  EXPECT_NE(step.problems[0].find("C:\\VEXAL\\vexalwiz.exe"), std::string::npos);
  EXPECT_TRUE(step.files.empty());
}

}  // namespace
}  // namespace vexal::project
