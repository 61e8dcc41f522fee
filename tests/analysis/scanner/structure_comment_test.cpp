// The structure index (with #include following) and the comment regions.
#include <gtest/gtest.h>

#include "editor/language/comment_regions.h"
#include "editor/language/language.h"
#include "analysis/scanner/structure_index.h"
#include "platform/memory_file_system.h"

namespace vexal::analysis {
namespace {

// Checks two independent scanners: the index of struct, union and class definitions, and the
// comment ranges used by the editor's languages. Results are flattened to short strings so that a
// whole list compares at once. Names prints the index's line numbers, which count from one, while
// Regions prints lines and offsets that count from zero. The index either refers to an open
// document or holds its own copy of the text, and the tests cover both states and the change from
// one to the other.
std::vector<std::string> Names(const StructureIndex& index) {
  std::vector<std::string> out;
  for (const auto& e : index.Entries())
    out.push_back(e.name + " " + std::to_string(e.firstLineNumber) + "-" + std::to_string(e.lastLineNumber));
  return out;
}

TEST(StructureIndex, FindsFileLevelStructuresNewestFirst) {
  TextLines src(
      "struct point { int x, y; };\n"
      "typedef struct {\n  int a;\n} PAIR, *PPAIR;\n"
      "struct fwd;\n"
      "struct point *p;\n"
      "union u { int i; struct inner { int z; } in; } U;\n"
      "int f(void) {\n  struct local { int q; } l;\n}\n"
      "struct { int anon; };\n"
      "struct point { int again; };\n"
      "class Shape : public Base {\n};\n"
      "/* struct hidden { int h; }; */\n"
      "extern \"C\" {\nstruct in_c { int c; };\n}\n");
  StructureIndex index;
  index.Scan(src, &src, "A.C", {});
  EXPECT_EQ(Names(index), (std::vector<std::string>{"in_c 17-17", "Shape 13-14", " 11-11", "U 7-7", "u 7-7",
                                                     "PPAIR 2-4", "PAIR 2-4", "point 1-1"}));
  ASSERT_TRUE(index.Find("PAIR"));
  EXPECT_EQ(index.Find("PAIR")->document, &src);
  // This field counts from zero, while firstLineNumber for the same entry is 2.
  EXPECT_EQ(index.Find("PAIR")->firstLine, 1);
}

TEST(StructureIndex, FollowsIncludesOnceByTheirFlags) {
  MemoryFileSystem fs;
  // The header includes itself, so the scan would not end if a file were followed more than once.
  fs.Put("src/local.h", "#include \"local.h\"\nstruct from_local { int a; };\n");
  fs.Put("inc/sys.h", "struct from_sys {\n  int b;\n};\n");
  fs.Put("inc/local.h", "struct wrong_folder { int c; };\n");
  TextLines src("#include \"local.h\"\n#include <sys.h>\n#include \"missing.h\"\n", "src/main.c");
  for (std::uint32_t flags : {0u, 1u, 2u, 3u}) {
    StructureIndex index;
    index.Scan(src, &src, "src/main.c", {flags, {"inc"}, &fs});
    // Bit 1 follows quoted includes and bit 2 angled ones. The folder of the including file comes
    // before the include path, so src/local.h is taken and inc/local.h is not; the missing header
    // is passed over.
    EXPECT_EQ(index.Find("from_local") != nullptr, (flags & 1) != 0) << flags;
    EXPECT_EQ(index.Find("from_sys") != nullptr, (flags & 2) != 0) << flags;
    EXPECT_EQ(index.Find("wrong_folder"), nullptr);
    if (const auto* e = index.Find("from_sys")) {
      // An included file is not an open document, so the entry carries its own text, with line
      // ends turned into CR LF, and the path it was found under.
      EXPECT_EQ(e->document, nullptr);
      EXPECT_EQ(e->keptText, "struct from_sys {\r\n  int b;\r\n};");
      EXPECT_EQ(e->keptFile, "inc/sys.h");
    }
  }
}

TEST(StructureIndex, ClosingADocumentKeepsTheText) {
  std::string big = "struct big {\n";
  for (int i = 0; i < 1000; ++i) big += "  int field" + std::to_string(i) + ";\n";
  big += "};\n";
  TextLines src(big);
  StructureIndex index;
  index.Scan(src, &src, "BIG.H", {});
  // After this call the entry no longer needs the document: the pointer is cleared and the line in
  // it becomes -1, while the number for display stays.
  index.KeepText(&src, src, "BIG.H");
  const auto* e = index.Find("big");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->document, nullptr);
  EXPECT_EQ(e->firstLine, -1);
  // The structure is over 15,000 characters long, so the kept text is a cut copy, a little more
  // than 4095 characters.
  EXPECT_GT(e->keptText.size(), 4095u);
  EXPECT_LT(e->keptText.size(), 4200u);
  EXPECT_EQ(e->keptFile, "BIG.H");
  EXPECT_EQ(e->firstLineNumber, 1);
}

// The end offset is that of the last character in the comment, not one past it: a nine-character
// comment starting at 7 gives 0:7-0:15.
std::vector<std::string> Regions(const std::vector<CommentRegion>& rs) {
  std::vector<std::string> out;
  for (const auto& r : rs)
    out.push_back(std::to_string(r.startLine) + ":" + std::to_string(r.startOffset) + "-" + std::to_string(r.endLine) +
                  ":" + std::to_string(r.endOffset));
  return out;
}

TEST(CommentRegions, CHandlerCoversBlockAndLineComments) {
  TextLines src(
      "int a; /* one */ int b;\n"
      "char *s = \"/* not */\"; char c = '\\''; // tail \\\n"
      "continued\n"
      "/* open\n"
      "  still */\n"
      "  // x\n"
      "/* never closed\n"
      "end\n");
  EXPECT_EQ(Regions(BuildCCommentRegions(src)),
            (std::vector<std::string>{"0:7-0:15", "1:38-2:8", "3:0-4:9", "5:2-5:5", "6:0-7:2"}));
}

TEST(CommentRegions, OtherLanguagesUseTheirOpener) {
  LanguageList list;
  TextLines pas("x := 1; { a\n b } (* c *) 'a { b'\n");
  EXPECT_EQ(Regions(BuildCommentRegions(pas, *list.Find("Pascal"))),
            (std::vector<std::string>{"0:8-1:3", "1:5-1:11"}));
  TextLines unclosed("x; (* never\nclosed\n");
  EXPECT_EQ(Regions(BuildCommentRegions(unclosed, *list.Find("Pascal"))), (std::vector<std::string>{"0:3-1:5"}));
  TextLines asmText("mov ax, ';' ; load\n; whole\n");
  // The semicolon inside quotes at offset 9 is skipped; the comment starts at the one at 12.
  EXPECT_EQ(Regions(BuildCommentRegions(asmText, *list.Find("Assembly"))),
            (std::vector<std::string>{"0:12-0:17", "1:0-1:6"}));
  TextLines eiffel("x := y - 1 -- note\n");
  // A single minus is no opener, so the subtraction at offset 7 is passed over and the pair at 11
  // starts the comment.
  EXPECT_EQ(Regions(BuildCommentRegions(eiffel, *list.Find("eiffel"))), (std::vector<std::string>{"0:11-0:17"}));
}

}  // namespace
}  // namespace vexal::analysis
