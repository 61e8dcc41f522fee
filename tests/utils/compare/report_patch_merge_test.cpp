// Reports, patch scripts, merges, folder and function comparison.
#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "platform/prompt.h"
#include "utils/compare/directory_compare.h"
#include "utils/compare/function_changes.h"
#include "utils/compare/merge.h"
#include "utils/compare/patch.h"
#include "utils/compare/report.h"

namespace vexal::compare {
namespace {

struct Texts {
  std::string a, b;
  Lines la, lb;
  DiffResult r;
  // The body splits the members a and b, since x and y are already moved from.
  Texts(std::string x, std::string y) : a(std::move(x)), b(std::move(y)) {
    la = SplitLines(a);
    lb = SplitLines(b);
    r = CompareLines(la, lb);
  }
  // The result points at this object's lines and changes, so it is valid only while the Texts
  // lives.
  ReportInput Input() { return ReportInput{"old.c", "new.c", &la, &lb, &r.changes, "2026.1.2.3.4.5"}; }
};

TEST(Report, ListsEachChangeWithContextAndNumbers) {
  Texts t("one\ntwo\nthree\nfour\n", "one\nTWO\nthree\nfour\nfive\n");
  bool truncated = true;
  // The flag starts as true to prove that FormatReport clears it. Each change is shown with one
  // line before and after, where there is one. Change 2 removes nothing from old.c, so only the
  // new.c part appears. Rows end in CR LF though the texts have LF.
  EXPECT_EQ(FormatReport(t.Input(), truncated),
            "Vexal-Diff old.c vs new.c: 2 changes. 2026.1.2.3.4.5\n"
            "Change 1\n"
            "old.c: Erase 1 lines beginning with line 2\n"
            "[   1]  one\r\n[   2]  two\r\n[   3]  three\r\n"
            "new.c: Add 1 lines beginning with line 2\n"
            "[   1]  one\r\n[   2]  TWO\r\n[   3]  three\r\n"
            "Change 2\n"
            "new.c: Add 1 lines beginning with line 5\n"
            "[   4]  four\r\n[   5]  five\r\n");
  EXPECT_FALSE(truncated);
}

TEST(Report, LongChangeIsCutTo200Lines) {
  std::string big;
  for (int i = 0; i < 500; ++i) big += "new " + std::to_string(i) + "\n";
  Texts t("a\nb\n", "a\n" + big + "b\n");
  bool truncated = false;
  std::string text = FormatReport(t.Input(), truncated);
  EXPECT_TRUE(truncated);
  EXPECT_NE(text.find("[ 201]  new 199\r\n"), std::string::npos);
  EXPECT_EQ(text.find("new 200"), std::string::npos);
}

TEST(Report, AppendsToAnEarlierReportAndAsksBeforeOverwritingAnythingElse) {
  Texts t("a\n", "b\n");
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  ASSERT_EQ(WriteReport(fs, prompt, "r.txt", t.Input()), 0);
  // The second write finds a report in r.txt and adds to it without asking, as the single question
  // counted below shows.
  ASSERT_EQ(WriteReport(fs, prompt, "r.txt", t.Input()), 0);
  std::string twice = fs.Get("r.txt");
  EXPECT_NE(twice.find(std::string(75, '-') + "\nVexal-Diff"), std::string::npos);
  fs.Put("foreign.txt", "precious");
  EXPECT_EQ(WriteReport(fs, prompt, "foreign.txt", t.Input()), 2);  // answered No
  EXPECT_EQ(fs.Get("foreign.txt"), "precious");
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "foreign.txt exists already. Erase it?");
}

TEST(Patch, RoundTripsAndKeepsAtSignsAndMissingLineEnds) {
  // In a patch an @ line ends the script, before the checksums, so text lines that start with @
  // must be told apart from it.
  struct Case {
    std::string a, b;
  } cases[] = {
      {"x\ny\n", "x\n@y@\n@\n"},
      {"x\ny\n", "x\ny"},
      {"x\ny", "x\ny\n"},
      {"same\n", "same\n"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    ScriptedPrompt prompt;
    fs.Put("a", c.a);
    fs.Put("b", c.b);
    WritePatch(fs, prompt, "a", "b", "p");
    ASSERT_TRUE(ApplyPatch(fs, prompt, "p", "a", "out")) << c.b;
    EXPECT_EQ(fs.Get("out"), c.b);
    // The first error is read only when the expectation fails, and then the list isn't empty.
    EXPECT_TRUE(prompt.errors.empty()) << prompt.errors[0];
  }
}

TEST(Patch, ChecksTheSourceAndRefusesToOverwriteIt) {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  fs.Put("a", "1\n2\n");
  fs.Put("b", "1\nX\n");
  ASSERT_EQ(WritePatch(fs, prompt, "a", "b", "p"), 1);
  // The first three names mean the source a, whatever the case and slashes, and p/ means the patch
  // itself.
  for (const char* output : {"a", "./a", ".\\A", "p/"}) EXPECT_FALSE(ApplyPatch(fs, prompt, "p", "a", output)) << output;
  EXPECT_EQ(fs.Get("a"), "1\n2\n");
  EXPECT_EQ(prompt.errors.back(), "Name of output file should be\ndifferent from both input files");
  fs.Put("other", "1\n2\n3\n");
  // The patch was made from a text of two lines and other has three, so the checksum differs;
  // declining must leave no output.
  EXPECT_FALSE(ApplyPatch(fs, prompt, "p", "other", "out"));  // answered No
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "Source file CRC differs! Continue?");
  EXPECT_FALSE(fs.Has("out"));
}

TEST(Patch, ZeroChecksumsAreNeverChecked) {
  MemoryFileSystem fs;
  ScriptedPrompt prompt;
  // The two numbers after the @ line are the checksums. At zero they switch the check off, so the
  // patch applies without a question.
  fs.Put("p", "d1 1\n@\n         0          0\n");
  fs.Put("src", "a\nb\n");
  ASSERT_TRUE(ApplyPatch(fs, prompt, "p", "src", "out"));
  EXPECT_EQ(fs.Get("out"), "b\n");
  EXPECT_TRUE(prompt.questions.empty());
  EXPECT_TRUE(prompt.errors.empty());
}

TEST(Merge, TakesTheChosenSideOfEachChange) {
  Texts t("a\nb\nc\nd\n", "a\nB\nc\nD\n");
  ASSERT_EQ(t.r.changes.size(), 2u);
  // The sides are given in the order of the changes: Right for b to B, Left for d to D.
  EXPECT_EQ(MergeTexts(t.la, t.lb, t.r.changes, {MergeSide::Right, MergeSide::Left}), "a\nB\nc\nd\n");
  EXPECT_EQ(MergeTexts(t.la, t.lb, t.r.changes, {MergeSide::Left, MergeSide::Right}), "a\nb\nc\nD\n");
}

TEST(Merge, AllFromTheRightCopiesFileTwoAfterAsking) {
  MemoryFileSystem fs;
  ScriptedPrompt prompt({Answer::Yes});
  fs.Put("1.c", "a\nb\n");
  fs.Put("2.c", "a\nB\n");
  // The only change is taken from the right, so the merge asks, and the scripted Yes lets it copy
  // 2.c.
  ASSERT_TRUE(MergeFiles(fs, prompt, "1.c", "2.c", "m.c", {MergeSide::Right}));
  EXPECT_EQ(fs.Get("m.c"), "a\nB\n");
  ASSERT_EQ(prompt.questions.size(), 1u);
  EXPECT_EQ(prompt.questions[0], "No text from file 1.c was used,\nthe new file would be a copy of 2.c\n\nCopy anyway?");
  // An input file spelt another way is still that file and must not be overwritten.
  for (const char* output : {"2.c", "./1.c", ".\\2.C", "./.\\1.c"}) {
    // Emptied so that each output name must produce its own message.
    prompt.errors.clear();
    EXPECT_FALSE(MergeFiles(fs, prompt, "1.c", "2.c", output, {})) << output;
    ASSERT_FALSE(prompt.errors.empty()) << output;
    EXPECT_EQ(prompt.errors.back(), "Name of output file should be\ndifferent from both input files") << output;
  }
  EXPECT_EQ(fs.Get("1.c"), "a\nb\n");
  EXPECT_EQ(fs.Get("2.c"), "a\nB\n");
}

TEST(DirectoryComparison, SplitsNamesIntoThreeLists) {
  MemoryFileSystem fs;
  EXPECT_FALSE(fs.MakeDirectory("one"));
  EXPECT_FALSE(fs.MakeDirectory("two"));
  fs.Put("one/a.c", "");
  fs.Put("one/b.c", "");
  fs.Put("one/n.h", "");
  fs.Put("two/B.C", "");
  fs.Put("two/c.c", "");
  // Names are compared and listed in upper case, so b.c and B.C count as one file found in both
  // folders. The pattern leaves out n.h.
  DirectoryComparison d = CompareDirectories(fs, "one", "*.c", "two", "*.c");
  EXPECT_EQ(d.onlyFirst, std::vector<std::string>{"A.C"});
  EXPECT_EQ(d.onlySecond, std::vector<std::string>{"C.C"});
  EXPECT_EQ(d.both, std::vector<std::string>{"B.C"});
  fs.Put("file", "");
  EXPECT_EQ(CompareDirectories(fs, "one", "", "file", "").error, "one is a directory, but file is not");
  EXPECT_TRUE(MatchesPattern("Main.C", "m?in.*"));
  EXPECT_FALSE(MatchesPattern("main.h", "*.c"));
}

TEST(FunctionChanges, NamesTheFunctionsHoldingChanges) {
  Texts t("int f()\n{\n  return 1;\n}\nint x;\nint g()\n{\n}\n", "int f()\n{\n  return 2;\n}\nint y;\nint g()\n{\n}\n");
  FunctionChanges fc = ClassifyChanges(t.r.changes, {{"f", 1, 4}, {"g", 6, 8}});
  EXPECT_EQ(fc.modified, std::vector<std::string>{"f"});
  EXPECT_EQ(fc.outsideLines, std::vector<int>{5});
}

}  // namespace
}  // namespace vexal::compare
