// Comment regions kept right through edits, and the rows recoloured when comments change.
#include <gtest/gtest.h>

#include "editor/view/comment_map.h"
#include "view_fixture.h"

namespace vexal::testing {
namespace {

class CommentMapTest : public ViewFixture {
 protected:
  // The comment columns of every line, as "line:begin-end" texts.
  std::string Comments(Document& doc) {
    CommentMap& map = CommentMap::Of(doc);
    map.Refresh(ctx.language);
    std::string out;
    std::uint32_t n = 1;
    for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next, ++n) {
      std::vector<ColumnRange> cols;
      EXPECT_TRUE(map.ColumnsOnLine(n, *l, 4, cols));
      for (const ColumnRange& c : cols)
        out += std::to_string(n) + ":" + std::to_string(c.begin) + "-" + std::to_string(std::min(c.end, 99u)) + " ";
    }
    return out;
  }
};

TEST_F(CommentMapTest, RegionsCoverTheirColumns) {
  Document& doc = Open("A.C", "int a; /* one\n two\n three */ int b;\n// four\nint c;\n");
  EXPECT_EQ(Comments(doc), "1:7-99 2:0-99 3:0-9 4:0-7 ");
}

TEST_F(CommentMapTest, TypingInsideACommentKeepsTheRegions) {
  Document& doc = Open("A.C", "/* one\n two\n three */ int b;\n");
  CommentMap::Of(doc).Refresh(ctx.language);
  const std::uint64_t version = CommentMap::Of(doc).version();
  Dot(2, 1);
  editor.InsertText("xyz");
  EXPECT_EQ(CommentMap::Of(doc).version(), version) << "no rebuild for plain letters";
  Dot(3, 0);
  editor.Insert(2, 'q');
  EXPECT_EQ(Comments(doc), "1:0-99 2:0-99 3:0-11 ");
  EXPECT_EQ(CommentMap::Of(doc).version(), version);
}

TEST_F(CommentMapTest, LinesInsertedAndRemovedAboveKeepTheNumbers) {
  Document& doc = Open("A.C", "int a;\nint b;\n/* c\n d */\nint e;\n");
  CommentMap::Of(doc).Refresh(ctx.language);
  Dot(1, 3);
  editor.SplitLine();  // "int" / " a;"
  Dot(2, 0);
  editor.SplitLine();  // an empty line before " a;"
  EXPECT_EQ(Comments(doc), "5:0-99 6:0-5 ");
  Dot(1, 3);
  editor.Delete(2, false);  // joins "int" with the empty line and then " a;"
  EXPECT_EQ(Comments(doc), "3:0-99 4:0-5 ");
  Dot(2, 6);
  editor.Delete(1, false);  // joins "int b;" with "/* c"
  EXPECT_EQ(Comments(doc), "2:6-99 3:0-5 ");
}

TEST_F(CommentMapTest, DelimitersTypedOrDeletedRebuildTheRegions) {
  Document& doc = Open("A.C", "/* a\nint b;\nint c; */\nint d;\n");
  EXPECT_EQ(Comments(doc), "1:0-99 2:0-99 3:0-9 ");
  Dot(1, 4);
  editor.InsertText("*/");
  EXPECT_EQ(Comments(doc), "1:0-6 ");
  Dot(1, 4);
  editor.Delete(1, false);  // "/* a/" : the comment runs on again
  EXPECT_EQ(Comments(doc), "1:0-99 2:0-99 3:0-9 ");
  // Removing a quote that hid an opener.
  Document& other = Open("B.C", "x = \"/*\"; y;\nz;\n");
  EXPECT_EQ(Comments(other), "");
  Dot(1, 4);
  editor.Delete(1, false);
  EXPECT_EQ(Comments(other), "1:4-99 2:0-2 ");
}

TEST_F(CommentMapTest, TypingTheEndOfACommentRecolorsTheRowsBelow) {
  Open("A.C", "/* a\nint b;\nint c;\n", 5);
  Update();
  EXPECT_EQ(ColourAt(1, 0), ctx.style.comment);
  EXPECT_EQ(ColourAt(2, 0), ctx.style.comment);
  ClearRowFlags();
  Dot(1, 4);
  editor.InsertText(" */");
  Update();
  EXPECT_EQ(ColourAt(1, 0), ctx.style.keyword);
  EXPECT_EQ(ColourAt(2, 0), ctx.style.keyword);
  EXPECT_EQ(RepaintCount(), 3);
  // Typing inside the first line again repaints only that row.
  ClearRowFlags();
  Dot(2, 6);
  editor.Insert(1, 'x');
  Update();
  EXPECT_EQ(RepaintCount(), 1);
}

TEST_F(CommentMapTest, ReloadAndClearDropTheRegions) {
  Document& doc = Open("A.C", "/* a */\n");
  EXPECT_EQ(Comments(doc), "1:0-7 ");
  fs.Put("A.C", "int a;\n/* b */\n");
  editor.Reload(doc);
  EXPECT_EQ(Comments(doc), "2:0-7 ");
  editor.ClearDocument(doc);
  EXPECT_EQ(Comments(doc), "");
}

}  // namespace
}  // namespace vexal::testing

namespace vexal::testing {
namespace {

// After any series of edits, the regions kept through them are the regions built afresh.
TEST_F(CommentMapTest, KeptRegionsMatchFreshOnesAfterRandomEdits) {
  Document& doc = Open("R.C", "int a; /* one\n two */ int b;\n// three\n\"/*\" x;\nint c; /* four */\n\nend\n");
  for (std::uint32_t seed0 : {2u, 12u, 22u, 27u, 49u, 12345u}) {
  editor.ClearDocument(doc);
  editor.SetDot(doc.header(), 0);
  editor.InsertText("int a; /* one\n two */ int b;\n// three\n\"/*\" x;\nint c; /* four */\n\nend\n");
  std::uint32_t seed = seed0;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const char alphabet[] = "ab /*\"\\;{}";
  for (int step = 0; step < 3400; ++step) {
    CommentMap::Of(doc).Refresh(ctx.language);
    if (doc.Empty()) editor.InsertText("x\n");
    const std::uint32_t line = 1 + next(doc.lineCount());
    TextLine* l = doc.LineAt(line);
    const std::string lineBefore(l->View());
    editor.SetDot(l, next(l->length + 1));
    const std::uint32_t at = editor.view().dot.offset();
    if (step % 2) CommentMap::Of(doc).Watch(l);  // as the view does for the dot line
    const std::uint32_t what = next(4);
    if (what < 2) editor.Insert(1, alphabet[next(sizeof alphabet - 1)]);
    else if (what == 2) editor.Delete(1 + next(3), false);
    else editor.SplitLine();
    const std::string kept = Comments(doc);
    // A map built from nothing over the same text.
    doc.commentRegions.reset();
    const std::string fresh = Comments(doc);
    ASSERT_EQ(kept, fresh) << "seed " << seed0 << " step " << step << " edit " << what << " at " << line << ":" << at << " of [" << lineBefore << "]\n["
                           << doc.Text() << "]";
  }
  }
}

}  // namespace
}  // namespace vexal::testing
