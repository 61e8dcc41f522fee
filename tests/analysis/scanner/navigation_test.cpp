// The function at the cursor, next and previous function, description comments, call analysis
// and browse files.
#include <gtest/gtest.h>

#include "analysis/scanner/browse_file.h"
#include "analysis/scanner/navigation.h"
#include "analysis/scanner/recognisers.h"
#include "platform/memory_file_system.h"

namespace vexal::analysis {
namespace {

// Runs one small C text through the scanner and checks what navigation makes of the resulting
// function index, then checks lookups in browse files held in memory. FindCFunctions yields the
// entries for inc, twice and main in text order; the cursor queries, FindDescriptionLine and
// CollectCalls all work on that index, and LinkCallers needs the calls collected first. The line
// numbers passed in and expected back count from zero, as in the margin of the text, so a line
// added here shifts the expectations below.
const char kText[] =
    "#include <stdio.h>\n"           // 0
    "\n"                             // 1
    "/* Adds one.\n"                 // 2
    "   Carefully. */\n"             // 3
    "static int\n"                   // 4
    "inc(int a)\n"                   // 5
    "{\n"                            // 6
    "  return a + 1;\n"              // 7
    "}\n"                            // 8
    "// Twice.\n"                    // 9
    "// Really.\n"                   // 10
    "int twice(int a) { return inc(inc(a)) + printf(\"x\") + sizeof(a); }\n"  // 11
    "int main(void)\n"               // 12
    "{\n"                            // 13
    "  return twice(1);\n"           // 14
    "}\n";                           // 15

TEST(Navigation, FunctionAtCursorAndNeighbours) {
  TextLines src(kText);
  auto index = FindCFunctions(src).functions;
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(FunctionAt(index, 7), 0);
  EXPECT_EQ(FunctionAt(index, 11), 1);
  EXPECT_EQ(FunctionAt(index, 9), -1);
  EXPECT_EQ(FunctionAt(index, 0), -1);
  EXPECT_EQ(NextFunction(index, 7), 1);
  EXPECT_EQ(NextFunction(index, 9), 1);   // between functions: the next one below
  EXPECT_EQ(NextFunction(index, 14), -1);
  EXPECT_EQ(PreviousFunction(index, 9), 0);
  EXPECT_EQ(PreviousFunction(index, 14), 1);
  EXPECT_EQ(PreviousFunction(index, 7), -1);
  EXPECT_EQ(PreviousFunction(index, 20), 2);
}

TEST(Navigation, DescriptionComments) {
  TextLines src(kText);
  auto index = FindCFunctions(src).functions;
  EXPECT_EQ(FindDescriptionLine(src, index[0]), 2);  // the block comment's first line
  EXPECT_EQ(FindDescriptionLine(src, index[1]), 9);  // the "//" lines
  // The line above main is the closing line of twice, which is code, so the search stops at once
  // and returns the head line.
  EXPECT_EQ(FindDescriptionLine(src, index[2]), 12);  // none: the head itself
  std::string written;
  // The first callback takes raw pieces and the second takes whole lines without their ends. Both
  // append to one string so that the order of the calls is checked too, with a bar marking each
  // line call.
  DescriptionWriter w{[&](std::string_view s) { written += s; },
                      [&](std::string_view s) { written += std::string(s) + "|"; }};
  // With a writer the result is no longer the comment's first line, 2, but the line after the
  // comment, 4, where the declaration begins. The comment has then been written as an RTF group in
  // colour 2.
  EXPECT_EQ(FindDescriptionLine(src, index[0], &w), 4);
  EXPECT_EQ(written, "{\\cf2 /* Adds one.|   Carefully. */|}");
  TextLines guarded("#ifdef A\nint f(void) {}\n");
  EXPECT_EQ(FindDescriptionLine(guarded, FindCFunctions(guarded).functions[0]), 1);
}

TEST(Navigation, CallAnalysis) {
  TextLines src(kText);
  auto index = FindCFunctions(src).functions;
  CollectCalls(src, index);
  EXPECT_EQ(index[0].calls.Size(), 0u);
  EXPECT_TRUE(index[1].calls.Contains("inc"));
  EXPECT_TRUE(index[1].calls.Contains("printf"));
  EXPECT_FALSE(index[1].calls.Contains("sizeof"));  // a keyword
  EXPECT_FALSE(index[1].calls.Contains("twice"));   // its own head is not its body
  EXPECT_EQ(index[1].calls.Size(), 2u);             // inc once
  TextLines other("void helper(void) { inc(2); }\n");
  auto index2 = FindCFunctions(other).functions;
  CollectCalls(other, index2);
  // Calls are matched by name across both indexes, which is how helper in the second text becomes
  // a caller of inc in the first. Callers are listed in the order the indexes are passed.
  LinkCallers({&index, &index2});
  EXPECT_EQ(index[0].calledBy.All(), (std::vector<std::string>{"twice", "helper"}));
  EXPECT_EQ(index[1].calledBy.All(), (std::vector<std::string>{"main"}));
  EXPECT_TRUE(index[2].calledBy.Empty());
}

TEST(BrowseFile, PathIsBesideTheMakeFolder) {
  EXPECT_EQ(BrowseFilePath("C:\\PROJ\\MAKE", "C:\\SRC\\MAIN.C"), "C:\\PROJ\\MAKE\\MAIN.xrf");
  // Just the last extension is replaced, so a.b.c gives a.b.xrf, and a folder that already ends in
  // a separator gets no second one.
  EXPECT_EQ(BrowseFilePath("/p/make/", "/src/a.b.c"), "/p/make/a.b.xrf");
}

TEST(BrowseFile, FindsTheDefinitionLines) {
  MemoryFileSystem fs;
  fs.Put("src/one.c", "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n");
  fs.Put("src/two.c", "a\r\nb\r\n");
  // Records end in a bare CR. Numbered lines name the source files; a name followed by two numbers
  // gives file and line, and one number alone gives a line in file 1.
  fs.Put("p.xrf", "1 src/one.c\r2 src/two.c\rcounter 3\rtotal 2 2\rlast 1 7\r");
  auto hit = LookUpBrowseFile(fs, "p.xrf", "counter");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->file, "src/one.c");
  EXPECT_EQ(hit->line, 3);
  EXPECT_EQ(hit->text, "l2\nl3\nl4\nl5\nl6\nl7");
  hit = LookUpBrowseFile(fs, "p.xrf", "total");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->file, "src/two.c");
  // The source has CR LF line ends, but the excerpt is joined with plain line feeds.
  EXPECT_EQ(hit->text, "a\nb");
  hit = LookUpBrowseFile(fs, "p.xrf", "last");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->text, "l6\nl7\nl8");
}

TEST(BrowseFile, UntrustedContentAnswersNotFound) {
  MemoryFileSystem fs;
  fs.Put("src/one.c", "x\n");
  const char* bad[] = {
      "1 src/one.c\rname\r",                        // no number
      "1 src/one.c\rname 0\r",                      // line 0
      "1 src/one.c\rname 0 5\r",                    // file 0
      "1 src/one.c\rname 99 1\r",                   // no such file line
      "1 src/one.c\rname 99999999999999999999 1\r",  // overflowing number
      "1 src/one.c\rname 1 99999999999\r",          // absurd line
      "1 src/one.c\rname 50\r",                     // beyond the source's end
      "nospace\rname 1 1\r",                        // file line without a blank
      "1 missing.c\rname 1 1\r",                    // unreadable source
  };
  for (const char* content : bad) {
    fs.Put("b.xrf", content);
    EXPECT_FALSE(LookUpBrowseFile(fs, "b.xrf", "name")) << content;
  }
  // An absent browse file gives the same empty answer as a damaged one.
  EXPECT_FALSE(LookUpBrowseFile(fs, "none.xrf", "name"));
}

}  // namespace
}  // namespace vexal::analysis
