// The one table of line primitives and the places that must stay right through them: another
// view's dot and mark, a saved position, a bookmark (kept with its line) and a comment-region
// end (a position), before and after each operation.
#include <functional>
#include <memory>

#include "text_fixture.h"

namespace vexal::testing {
namespace {

constexpr Pos kGone{0, 0};  // a bookmark whose line went away

struct RefCase {
  const char* name;
  const char* text;  // the file, lines separated by "\n"
  Pos dot;           // the editing view's dot
  std::function<void(Editor&)> op;
  std::vector<std::string> after;
  Pos dotAfter;
  // Each anchor: where it starts and where it must end up.
  std::vector<std::pair<Pos, Pos>> positions;  // Position anchors (views' dots and marks, regions)
  std::vector<std::pair<Pos, Pos>> bookmarks;  // LineOnly anchors
};

class LineReferences : public TextFixture, public ::testing::WithParamInterface<RefCase> {};

TEST_P(LineReferences, StayOnTheirText) {
  const RefCase& c = GetParam();
  fs.Put("INS.TXT", "1\n2\n");  // for the insert-file case
  Document& doc = Open("T.TXT", c.text);
  EditView& other = editor.NewView(doc);
  editor.MakeViewCurrent(**std::next(editor.views().begin()));  // the first document view
  std::vector<std::unique_ptr<Anchor>> positions, bookmarks;
  for (auto& [from, to] : c.positions)
    positions.push_back(std::make_unique<Anchor>(doc, doc.LineAt(from.line), from.offset));
  for (auto& [from, to] : c.bookmarks)
    bookmarks.push_back(std::make_unique<Anchor>(doc, doc.LineAt(from.line), from.offset, AnchorKind::LineOnly));
  // The other view's dot and the saved dot follow the first position.
  ASSERT_FALSE(c.positions.empty());
  other.dot.Set(doc.LineAt(c.positions[0].first.line), c.positions[0].first.offset);
  doc.savedDot.Set(&doc, doc.LineAt(c.positions[0].first.line), c.positions[0].first.offset);
  Dot(c.dot.line, c.dot.offset);

  c.op(editor);

  EXPECT_EQ(Lines(doc), c.after);
  EXPECT_EQ(DotPos(), c.dotAfter);
  for (std::size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(PosOf(doc, *positions[i]), c.positions[i].second) << "position " << i;
  EXPECT_EQ(PosOf(doc, other.dot), c.positions[0].second) << "other view's dot";
  EXPECT_EQ(PosOf(doc, doc.savedDot), c.positions[0].second) << "saved dot";
  for (std::size_t i = 0; i < bookmarks.size(); ++i) {
    Pos got = bookmarks[i]->IsSet() ? PosOf(doc, *bookmarks[i]) : kGone;
    EXPECT_EQ(got, c.bookmarks[i].second) << "bookmark " << i;
  }
  // The cached dot line number agrees with a count from the top.
  std::uint32_t n = 1;
  for (TextLine* l = doc.first(); l != editor.view().dot.line(); l = l->next) ++n;
  EXPECT_EQ(editor.DotLineNumber(), n);
  EXPECT_EQ(doc.lineCount(), c.after.size());
}

const std::string kLong(200, 'x');

INSTANTIATE_TEST_SUITE_P(
    Primitives, LineReferences,
    ::testing::Values(
        RefCase{"InsertMovesOnlyWhatIsBehind", "abcd\nef", {1, 2}, [](Editor& e) { e.Insert(2, 'x'); },
                {"abxxcd", "ef"}, {1, 4},
                {{{1, 3}, {1, 5}}, {{1, 2}, {1, 2}}, {{1, 1}, {1, 1}}, {{2, 1}, {2, 1}}},
                {{{1, 0}, {1, 0}}}},
        RefCase{"InsertThatGrowsTheLineKeepsReferences", "abcd", {1, 1},
                [](Editor& e) { e.InsertText(std::string(200, 'x')); }, {"a" + kLong + "bcd"}, {1, 201},
                {{{1, 4}, {1, 204}}, {{1, 0}, {1, 0}}}, {{{1, 3}, {1, 203}}}},
        RefCase{"SplitInTheMiddle", "abcd\nef", {1, 2}, [](Editor& e) { e.SplitLine(); }, {"ab", "cd", "ef"}, {2, 0},
                {{{1, 3}, {2, 1}}, {{1, 2}, {2, 0}}, {{1, 1}, {1, 1}}, {{2, 1}, {3, 1}}},
                {{{1, 0}, {1, 0}}, {{2, 0}, {3, 0}}}},
        RefCase{"SplitAtTheStartMovesTheLineDown", "abcd\nef", {1, 0}, [](Editor& e) { e.SplitLine(); },
                {"", "abcd", "ef"}, {2, 0}, {{{1, 2}, {2, 2}}, {{1, 0}, {2, 0}}}, {{{1, 0}, {2, 0}}}},
        RefCase{"SplitAtTheEnd", "abcd", {1, 4}, [](Editor& e) { e.SplitLine(); }, {"abcd", ""}, {2, 0},
                {{{1, 4}, {2, 0}}, {{1, 3}, {1, 3}}}, {{{1, 0}, {1, 0}}}},
        RefCase{"DeleteWithinALine", "abcdef", {1, 1}, [](Editor& e) { e.Delete(2, false); }, {"adef"}, {1, 1},
                {{{1, 4}, {1, 2}}, {{1, 2}, {1, 1}}, {{1, 3}, {1, 1}}, {{1, 0}, {1, 0}}}, {{{1, 5}, {1, 3}}}},
        RefCase{"DeleteAcrossALineEnd", "ab\ncd\nef", {1, 1}, [](Editor& e) { e.Delete(2, false); }, {"acd", "ef"},
                {1, 1}, {{{2, 1}, {1, 2}}, {{2, 0}, {1, 1}}, {{3, 1}, {2, 1}}, {{1, 0}, {1, 0}}},
                {{{2, 0}, {1, 1}}, {{3, 0}, {2, 0}}}},
        RefCase{"JoinLine", "ab\ncd\nef", {1, 0}, [](Editor& e) { e.JoinLine(); }, {"abcd", "ef"}, {1, 0},
                {{{2, 1}, {1, 3}}, {{3, 2}, {2, 2}}}, {{{1, 0}, {1, 0}}, {{2, 0}, {1, 2}}}},
        RefCase{"FreeLineMovesPositionsToTheNextLine", "ab\ncd\nef", {1, 1},
                [](Editor& e) { e.FreeLine(e.document().LineAt(2)); }, {"ab", "ef"}, {1, 1},
                {{{2, 1}, {2, 0}}, {{3, 1}, {2, 1}}}, {{{2, 0}, kGone}, {{3, 0}, {2, 0}}}},
        RefCase{"FreeTheLastLine", "ab\ncd", {1, 0}, [](Editor& e) { e.FreeLine(e.document().LineAt(2)); }, {"ab"},
                {1, 0}, {{{2, 1}, {2, 0}}}, {{{2, 0}, kGone}}},
        RefCase{"DeleteTheEmptyLastLine", "ab\n", {2, 0},
                [](Editor& e) {
                  e.SplitLine();  // "ab", "", header: the dot is on the empty line 2... after the split
                  e.SetDot(e.document().LineAt(2), 0);
                  e.Delete(1, false);
                },
                {"ab"}, {2, 0}, {{{1, 1}, {1, 1}}}, {}},
        RefCase{"KillRegionOverLines", "abc\ndef\nghi", {1, 1},
                [](Editor& e) {
                  e.view().mark.Set(e.document().LineAt(3), 1);
                  e.KillRegion();
                },
                {"ahi"}, {1, 1}, {{{2, 1}, {1, 1}}, {{3, 2}, {1, 2}}, {{1, 0}, {1, 0}}}, {{{2, 0}, {1, 1}}}},
        RefCase{"PasteLinesInTheMiddle", "abcd", {1, 2},
                [](Editor& e) {
                  e.killBuffer().Assign("X\nY");
                  e.Paste();
                },
                {"abX", "Ycd"}, {2, 1}, {{{1, 3}, {2, 2}}, {{1, 1}, {1, 1}}}, {{{1, 0}, {1, 0}}}},
        RefCase{"InsertFileBeforeTheDotLine", "ab\ncd", {2, 1}, [](Editor& e) { e.InsertFile("INS.TXT"); },
                {"ab", "1", "2", "cd"}, {4, 0}, {{{2, 1}, {4, 1}}, {{1, 1}, {1, 1}}}, {{{2, 0}, {4, 0}}}}),
    [](const ::testing::TestParamInfo<RefCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexal::testing
