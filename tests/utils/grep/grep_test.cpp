// Grep over a tree in the in-memory file system: masks, subfolders (not those starting with
// "."), the kinds of match, binary and unreadable files, a very long line, full paths, and
// the lines as the output window shows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/memory_file_system.h"
#include "utils/grep/grep.h"

namespace vexal::grep {
namespace {

class Grep : public ::testing::Test {
 protected:
  Grep() {
    EXPECT_FALSE(fs.MakeDirectory("/work/src/sub"));
    EXPECT_FALSE(fs.MakeDirectory("/work/src/.hidden"));
    fs.Put("/work/src/main.c", "int main(void) {\n  int counter = 0;\n  return Count(counter);\n}\n");
    fs.Put("/work/src/main.h", "int Count(int n);\r\nint i;\r\n");
    fs.Put("/work/src/notes.txt", "Count me not\n");
    fs.Put("/work/src/sub/deep.C", "static int count;\n\tcount++; /* count */\n");
    fs.Put("/work/src/.hidden/skip.c", "count\n");
  }
  // "file:line" of every hit, the file relative to /work/src.
  std::vector<std::string> Hits(const std::string& text, std::uint16_t flags, const std::string& masks = "") {
    GrepRequest r;
    r.text = text;
    r.flags = flags;
    r.masks = masks;
    r.directory = "/work/src";
    result = RunGrep(fs, r);
    std::vector<std::string> out;
    for (const auto& h : result.hits) out.push_back(h.file.substr(10) + ":" + std::to_string(h.line));
    return out;
  }
  using V = std::vector<std::string>;
  MemoryFileSystem fs;
  GrepResult result;
};

TEST_F(Grep, MasksAndSubfolders) {
  EXPECT_EQ(Hits("Count", kGrepCaseSensitive), (V{"main.c:3", "main.h:1"}));
  EXPECT_EQ(Hits("Count", kGrepCaseSensitive, "*.txt"), (V{"notes.txt:1"}));
  // Masks ignore case; a folder's files come before its subfolders.
  EXPECT_EQ(Hits("count", kGrepCaseSensitive | kGrepSubfolders, "*.c *.txt"),
            (V{"main.c:2", "main.c:3", "sub/deep.C:1", "sub/deep.C:2"}));
  EXPECT_EQ(result.files, (V{"/work/src/main.c", "/work/src/sub/deep.C"}));
  // A file two masks match is searched once.
  EXPECT_EQ(Hits("Count", kGrepCaseSensitive, "*.c m*.c"), (V{"main.c:3"}));
  // A mask list of blanks only names no files (the dialog refuses it).
  EXPECT_EQ(Hits("Count", kGrepCaseSensitive, "   ").size(), 0u);
}

TEST_F(Grep, KindsOfMatch) {
  EXPECT_EQ(Hits("COUNT", 0), (V{"main.c:2", "main.c:3", "main.h:1"}));
  // Whole words look past a first occurrence inside a longer word.
  EXPECT_EQ(Hits("i", kGrepCaseSensitive | kGrepWholeWords), (V{"main.h:2"}));
  EXPECT_EQ(Hits("count", kGrepWholeWords), (V{"main.c:3", "main.h:1"}));
  // Several words, each anywhere in the line, in any case.
  EXPECT_EQ(Hits("return COUNTER", kGrepMultiple | kGrepCaseSensitive), (V{"main.c:3"}));
  EXPECT_EQ(Hits("^int [A-Z]", kGrepRegex | kGrepCaseSensitive), (V{"main.h:1"}));
  // Ignoring case matches case-insensitively; a range across letters and other characters
  // keeps its meaning.
  EXPECT_EQ(Hits("^INT [a-z]", kGrepRegex), (V{"main.c:1", "main.h:1", "main.h:2"}));
  fs.Put("/work/src/under.txt", "A_X\n");
  EXPECT_EQ(Hits("[A-z]x", kGrepRegex, "*.txt"), (V{"under.txt:1"}));
  EXPECT_EQ(Hits("count\\+\\+", kGrepRegex | kGrepSubfolders, "*.c"), (V{"sub/deep.C:2"}));
}

TEST_F(Grep, AMalformedExpressionAndAMissingFolderAreErrors) {
  EXPECT_TRUE(Hits("(a", kGrepRegex).empty());
  EXPECT_TRUE(result.malformed);
  EXPECT_EQ(result.error, "Mismatched ()");
  GrepRequest r;
  r.text = "x";
  r.directory = "/nowhere";
  result = RunGrep(fs, r);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(Hits("", 0).empty());
  EXPECT_TRUE(result.error.empty());
}

TEST_F(Grep, BinaryAndUnreadableFilesAndAVeryLongLine) {
  fs.Put("/work/src/blob.c", std::string("count\0\x01\x02", 8) + "\ncount\n");
  fs.Put("/work/src/locked.c", "count\n");
  fs.unreadable.insert("/work/src/locked.c");
  std::string longLine(100000, 'x');
  fs.Put("/work/src/long.c", "a\n" + longLine + " count\nb\n");
  EXPECT_EQ(Hits("count", kGrepCaseSensitive, "*.c"), (V{"long.c:2", "main.c:2", "main.c:3"}));
  EXPECT_EQ(result.binarySkipped, 1u);
  ASSERT_EQ(result.unreadable.size(), 1u);
  EXPECT_EQ(result.unreadable[0].rfind("/work/src/locked.c", 0), 0u);
  EXPECT_EQ(result.hits[0].text.size(), 100006u);
}

TEST_F(Grep, HitsHoldFullPathsAndShowAsTheOutputWindowDoes) {
  Hits("count", kGrepCaseSensitive | kGrepSubfolders, "*.c");
  ASSERT_EQ(result.hits.size(), 4u);
  EXPECT_EQ(result.hits[2].file, "/work/src/sub/deep.C");
  EXPECT_EQ(result.hits[3].text, "\tcount++; /* count */");
  EXPECT_EQ(FormatHit(result.hits[3], "/work/src"), "[sub/deep.c:2] count++; /* count */");
  EXPECT_EQ(FormatHit(result.hits[3], "/elsewhere"), "[/work/src/sub/deep.c:2] count++; /* count */");
  EXPECT_EQ(FormatTitle("count", "*.c", 4), "Searching for 'count' in '*.c': 4 hits.");
  GrepHit win{"C:\\PROJ\\SRC\\MAIN.C", 7, "  x"};
  EXPECT_EQ(FormatHit(win, "c:\\proj"), "[src\\main.c:7] x");
}

TEST_F(Grep, SeveralWorkersGiveTheSameResultInTheSameOrder) {
  for (int i = 0; i < 40; ++i) fs.Put("/work/src/sub/f" + std::to_string(100 + i) + ".c", "x\ncount " + std::to_string(i) + "\n");
  GrepRequest r;
  r.text = "count";
  r.flags = kGrepCaseSensitive | kGrepSubfolders;
  r.directory = "/work/src";
  GrepResult one = RunGrep(fs, r);
  GrepResult four = RunGrep(fs, r, {}, 4);
  ASSERT_EQ(one.hits.size(), four.hits.size());
  for (std::size_t i = 0; i < one.hits.size(); ++i) {
    EXPECT_EQ(one.hits[i].file, four.hits[i].file);
    EXPECT_EQ(one.hits[i].line, four.hits[i].line);
  }
  EXPECT_EQ(one.files, four.files);
  EXPECT_EQ(four.filesSearched, 43u);
}

TEST(MaskMatches, Wildcards) {
  EXPECT_TRUE(MaskMatches("*.c", "MAIN.C"));
  EXPECT_TRUE(MaskMatches("m?in.*", "main.h"));
  EXPECT_TRUE(MaskMatches("*", ""));
  EXPECT_FALSE(MaskMatches("*.c", "main.cpp"));
  EXPECT_TRUE(MaskMatches("*.c*", "main.cpp"));
  EXPECT_FALSE(MaskMatches("a*b", "acbd"));
}

}  // namespace
}  // namespace vexal::grep
