// The analysis commands on open documents: what each asks the windows to show, and the
// messages when there is nothing to show.
#include "analysis/commands/analysis_commands.h"

#include <gtest/gtest.h>

#include "analysis/scanner/document_scanner.h"
#include "platform/clock.h"
#include "platform/memory_file_system.h"
#include "platform/prompt.h"

namespace vexal::analysis {
namespace {

// Stands in for the windows: what a command shows is stored, and what it asks is answered from
// values the test sets beforehand. An empty optional means that nothing of that kind was shown, so
// a test resets it before running a command a second time.
class RecordingWindows : public AnalysisWindows {
 public:
  void ShowStatus(std::string_view text) override { status.emplace_back(text); }
  void ShowMetricsDialog(const MetricsDialogModel& model) override { metrics = model; }
  void ShowChart(ChartModel model) override { chart = std::move(model); }
  void ShowTree(TreeModel model) override { tree = std::move(model); }
  bool AskAuditOptions(AuditRequest& request) override {
    // With no answer set the dialog counts as cancelled, and the request is left as it came.
    if (!auditAnswer) return false;
    request = *auditAnswer;
    return true;
  }
  // A constant time keeps the heading of the report the same on each run, so that it can be
  // compared as text.
  std::string Now() override { return "2026.12.18.10.0.0"; }
  // Relative names land in /work, the directory the fixture creates: "main.h" becomes
  // "/work/main.h".
  std::string FullPath(const std::string& path) override { return path[0] == '/' ? path : "/work/" + path; }
  std::string NowAsFields() override { return "2026.12.18.10.0.0"; }
  bool AskPrototypeOptions(PrototypeRequest& request) override {
    // Recorded before the answer is filled in, so asked holds what the command proposed and not
    // what the test replied.
    asked.push_back(request);
    // Each answer serves one question. When they have run out the dialog is cancelled, which also
    // ends a command that keeps asking after bad names.
    if (prototypeAnswers.empty()) return false;
    request.outputName = prototypeAnswers.front();
    prototypeAnswers.erase(prototypeAnswers.begin());
    request.loadIntoEditor = true;
    return true;
  }
  void OpenInEditor(const std::string& path, std::int32_t) override { opened.push_back(path); }
  void ShowGlobals(const std::vector<GlobalVariable>& g) override { globals = g; }

  std::vector<PrototypeRequest> asked;
  std::vector<std::string> prototypeAnswers, opened;
  std::optional<std::vector<GlobalVariable>> globals;

  std::vector<std::string> status;
  std::optional<MetricsDialogModel> metrics;
  std::optional<ChartModel> chart;
  std::optional<TreeModel> tree;
  std::optional<AuditRequest> auditAnswer;
};

// Sets up an editor over a file system in memory, with the scanner hooked in. Members are built in
// the order of their declaration, so fs, prompt and clock have to stay above editor, and languages
// above scanner, whose constructors take them.
class AnalysisCommandsTest : public ::testing::Test {
 protected:
  AnalysisCommandsTest() : editor(fs, prompt, clock), scanner(languages) {
    scanner.InstallHooks(editor);
    // The file calls return a value that is true on failure, hence EXPECT_FALSE for success here
    // and for ReadFile below.
    EXPECT_FALSE(fs.MakeDirectory("/work"));
  }
  // Stores the text as a file first, because ReadFile loads it from there. The new view becomes
  // current, so the commands run on the document opened last.
  Document& Open(const std::string& path, const std::string& text) {
    fs.Put(path, text);
    Document* doc = editor.FindDocument(path, true);
    editor.MakeViewCurrent(editor.NewView(*doc));
    editor.ReadFile(*doc, path);
    return *doc;
  }
  // Each call makes a new context, but all of them point to the same session. This is how an
  // answer given in one run is still known in the next run of the same test.
  AnalysisContext Context() { return {editor, scanner, prompt, fs, windows, &session, {}}; }
  AnalysisSession session;

  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  FixedClock clock{1700000000};
  Editor editor;
  LanguageList languages;
  DocumentScanner scanner;
  RecordingWindows windows;
};

const char kMain[] =
    "int square(int x)\n{\n  return x * x;\n}\n\nint main(void)\n{\n  return square(2) + helper();\n}\n";
const char kHelper[] = "int helper(void)\n{\n  return 7;\n}\n";

TEST_F(AnalysisCommandsTest, FunctionMetricsOfTheFunctionAtTheDot) {
  Open("/work/main.c", kMain);
  editor.GoToLineColumn(8, 3);
  RunFunctionMetrics(Context());
  ASSERT_TRUE(windows.metrics);
  EXPECT_EQ(windows.metrics->names, (std::vector<std::string>{"square", "main"}));
  EXPECT_EQ(windows.metrics->current, 1);
  // Stepping on from the last of the two functions wraps round to the first.
  EXPECT_EQ(windows.metrics->Next(), 0);
  EXPECT_TRUE(windows.metrics->metrics[1]);
  // Between the functions there is none at the dot.
  windows.metrics.reset();
  editor.GoToLineColumn(5, 1);
  RunFunctionMetrics(Context());
  EXPECT_FALSE(windows.metrics);
  // Comparing the whole list also shows that the first, successful run left no status text.
  EXPECT_EQ(windows.status, (std::vector<std::string>{"No functions defined in this file"}));
}

TEST_F(AnalysisCommandsTest, FileMetricsChartTitleAndNothingForAFileWithoutFunctions) {
  Open("/work/MAIN.C", kMain);
  RunFileMetrics(Context());
  ASSERT_TRUE(windows.chart);
  // The title drops the directory and puts the name MAIN.C in lower case.
  EXPECT_EQ(windows.chart->title, "Analysis of main.c");
  // One point for each function, square and main.
  EXPECT_EQ(windows.chart->points.size(), 2u);
  // Becomes the current document, so the next run looks at this one and no longer at MAIN.C.
  Open("/work/notes.c", "/* nothing but a comment */\n");
  windows.chart.reset();
  RunFileMetrics(Context());
  EXPECT_FALSE(windows.chart);
  EXPECT_EQ(windows.status.back(), "No functions defined in this file");
}

TEST_F(AnalysisCommandsTest, FunctionTreeSpansTheOpenDocuments) {
  Open("/work/helper.c", kHelper);
  // Opened last, so that the dot set on the next line belongs to main.c.
  Open("/work/main.c", kMain);
  editor.GoToLineColumn(8, 3);
  RunFunctionTree(Context());
  ASSERT_TRUE(windows.tree);
  EXPECT_EQ(windows.tree->rootName, "main");
  const std::string text = TreeAsText(windows.tree->tree);
  EXPECT_NE(text.find("  square\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  helper\n"), std::string::npos) << text;
  // square calls nothing: the tree of it is refused with the message.
  windows.tree.reset();
  editor.GoToLineColumn(3, 3);
  RunFunctionTree(Context());
  EXPECT_FALSE(windows.tree);
  // The refusal goes to the prompt as an error, unlike the missing functions above, which are
  // reported in the status line.
  EXPECT_EQ(prompt.errors, (std::vector<std::string>{"Function calls no other function"}));
}

TEST_F(AnalysisCommandsTest, AuditWritesTheReportOfEveryOpenCDocument) {
  Open("/work/helper.c", kHelper);
  Open("/work/main.c", kMain);
  RunAudit(Context());  // cancelled: nothing written
  EXPECT_FALSE(fs.Exists("/work/vexalfn.prt"));
  // The empty name makes the command choose its default file. The added option asks for the
  // callers of each function, checked below.
  windows.auditAnswer = AuditRequest{kReportDefaultOptions | kReportCalledBy, ""};
  RunAudit(Context());
  EXPECT_EQ(windows.status.back(), "Using default file vexalfn.prt");
  std::string report;
  ASSERT_FALSE(fs.ReadFile("/work/vexalfn.prt", report));
  // rfind with position 0 matches only at the very start, so this tests the first line of the
  // report.
  EXPECT_EQ(report.rfind("Vexal Xref 2026.12.18.10.0.0\r\n", 0), 0u) << report;
  EXPECT_NE(report.find("helper [/work/helper.c] Ligne 1"), std::string::npos) << report;
  EXPECT_NE(report.find("Called by:\r\nmain"), std::string::npos) << report;
  // Entries are ordered by name across the documents: main comes before square although main.c
  // defines them the other way round. The bracket in the search text picks the entry itself and
  // not a mention of the name in a list of calls.
  EXPECT_LT(report.find("helper ["), report.find("main ["));
  EXPECT_LT(report.find("main ["), report.find("square ["));
}

TEST_F(AnalysisCommandsTest, WritePrototypesAsksAgainForABadNameAndKeepsTheAnswers) {
  Open("/work/main.c", kMain);
  fs.Put("/work/main.h", "someone's header\n");
  // The first name is refused with an error and the dialog comes back, which uses up the second.
  // That makes two entries in asked for a single run.
  windows.prototypeAnswers = {"bad|name.h", "main.h"};
  RunWritePrototypes(Context());
  ASSERT_EQ(windows.asked.size(), 2u);
  EXPECT_EQ(windows.asked[0].outputName, "/work/main.h");  // proposed from the document
  EXPECT_EQ(windows.asked[0].module, "/work/main.c");
  EXPECT_EQ(prompt.errors, (std::vector<std::string>{"[bad|name.h]: incorrect file name"}));
  // The existing file is kept unless the question is answered Yes.
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "/work/main.h exists already. Erase it?");
  std::string bytes;
  ASSERT_FALSE(fs.ReadFile("/work/main.h", bytes));
  EXPECT_EQ(bytes, "someone's header\n");
  // Queued only for the second run. The first found no answer waiting, and the header kept its old
  // text.
  prompt.Queue(Answer::Yes);
  windows.prototypeAnswers = {"main.h"};
  RunWritePrototypes(Context());
  // This is the name as typed, without the directory, where the first run of the test proposed a
  // full path.
  EXPECT_EQ(windows.asked.back().outputName, "main.h");  // the last answer is offered again
  ASSERT_FALSE(fs.ReadFile("/work/main.h", bytes));
  // The guard is made from the name of the header, main.h, and the lines written end in CR LF.
  EXPECT_NE(bytes.find("#ifndef _Tmain_H_ID_\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("int square (int x );\r\nint main (void);\r\n"), std::string::npos) << bytes;
  // One entry after two runs that both asked for loading: the run that left the header alone
  // opened nothing.
  EXPECT_EQ(windows.opened, (std::vector<std::string>{"/work/main.h"}));
}

TEST_F(AnalysisCommandsTest, ShowGlobalsListsTheFileLevelVariables) {
  Open("/work/g.c", "int counter = 0;\nstatic char *names[4];\nint f(void)\n{\n  int local;\n  return counter;\n}\n");
  RunShowGlobals(Context());
  ASSERT_TRUE(windows.globals);
  // Neither the function f nor its variable local counts; only the two declarations outside the
  // body are listed.
  ASSERT_EQ(windows.globals->size(), 2u);
  EXPECT_EQ((*windows.globals)[0].name, "counter");
  EXPECT_EQ((*windows.globals)[1].name, "names");
  EXPECT_EQ((*windows.globals)[1].lineNumber, 2);
}

}  // namespace
}  // namespace vexal::analysis
