// The region between dot and mark, the kill-buffer commands, and the exchange of the kill
// buffer with clipboard text.
#include "editor/text/kill_buffer.h"
#include "text_fixture.h"

namespace vexal::testing {
namespace {

using Regions = TextFixture;

// Checks how the text between dot and mark is measured, copied, killed and pasted, and how the
// kill buffer trades its text with the clipboard. A table case sets dot and mark by line and
// offset, then compares the region's start, length and text. The later tests take a region into
// the kill buffer and paste from it, and follow the conversion between LF and CR LF line ends in
// both directions.
struct RegionCase {
  Pos dot, mark;
  Pos start;
  std::uint64_t length;
  std::string text;
};

TEST_F(Regions, ExtentInEitherDirection) {
  Document& doc = Open("A.TXT", "abc\ndefg\nhi\n");
  const std::vector<RegionCase> cases = {
      {{1, 1}, {1, 3}, {1, 1}, 2, "bc"},
      {{1, 3}, {1, 1}, {1, 1}, 2, "bc"},
      {{1, 1}, {3, 1}, {1, 1}, 3 + 5 + 1, "bc\ndefg\nh"},
      {{3, 1}, {1, 1}, {1, 1}, 3 + 5 + 1, "bc\ndefg\nh"},
      {{2, 0}, {4, 0}, {2, 0}, 5 + 3, "defg\nhi\n"},  // the mark after the last line
      {{4, 0}, {3, 2}, {3, 2}, 1, "\n"},
  };
  for (const RegionCase& c : cases) {
    Dot(c.dot.line, c.dot.offset);
    editor.view().mark.Set(doc.LineAt(c.mark.line), c.mark.offset);
    auto r = editor.GetRegion();
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ((Pos{doc.LineNumberOf(r->line), r->offset}), c.start) << c.text;
    EXPECT_EQ(r->length, c.length) << c.text;
    EXPECT_EQ(editor.RegionToText(), c.text);
  }
}

TEST_F(Regions, NoMarkNoRegionAndNoMessage) {
  Open("A.TXT", "abc\n");
  EXPECT_FALSE(editor.GetRegion());
  EXPECT_FALSE(editor.CopyRegion());
  EXPECT_TRUE(prompt.errors.empty());
}

TEST_F(Regions, AMarkThatCannotBeReachedIsAnInternalError) {
  Document& other = Open("B.TXT", "elsewhere\n");
  Open("A.TXT", "abc\n");
  editor.view().mark.Set(other.first(), 0);  // a line of another document
  // The call fails as it does without a mark, but here a message is expected as well.
  EXPECT_FALSE(editor.GetRegion());
  EXPECT_EQ(prompt.errors, std::vector<std::string>{"Internal error"});
}

TEST_F(Regions, CopyKillAndPaste) {
  Document& doc = Open("A.TXT", "abc\ndef\n");
  Dot(1, 1);
  editor.view().mark.Set(doc.LineAt(2), 2);
  ASSERT_TRUE(editor.CopyRegion());
  EXPECT_EQ(editor.killBuffer().bytes(), "bc\nde");
  EXPECT_FALSE(doc.flags & kDocModified);
  ASSERT_TRUE(editor.KillRegion());
  // The kill runs over a line end, so what is left of both lines, "a" and "f", joins into one.
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"af"}));
  EXPECT_FALSE(editor.view().HasMark());
  EXPECT_EQ(editor.Paste(), 5u);
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"abc", "def"}));
  // Pasting over a selection replaces it and leaves the kill buffer alone.
  Dot(1, 0);
  editor.view().mark.Set(doc.LineAt(1), 3);
  editor.killBuffer().Assign("Z");
  EXPECT_EQ(editor.Paste(), 1u);
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"Z", "def"}));
  EXPECT_EQ(editor.killBuffer().bytes(), "Z");
}

TEST(ClipboardText, LineEndsConvertBothWaysAndNothingIsCut) {
  std::string kill;
  for (int i = 0; i < 7000; ++i) kill += "123456789\n";  // 70000 bytes
  const std::string clip = KillBufferToClipboardText(kill);
  // Each of the 7000 line ends gains a CR, so 70000 bytes become 77000.
  EXPECT_EQ(clip.size(), 77000u);
  EXPECT_EQ(clip.substr(0, 12), "123456789\r\n1");
  EXPECT_EQ(ClipboardTextToKillBuffer(clip), kill);
  // A CR is dropped whether or not an LF follows it: "b\rc" gives "bc".
  EXPECT_EQ(ClipboardTextToKillBuffer("a\r\nb\rc"), "a\nbc");
}

TEST_F(Regions, ClipboardIsWrittenOnlyWhenTheKillBufferChanged) {
  EXPECT_FALSE(editor.ClipboardTextToCopyOut());  // empty
  editor.killBuffer().Assign("x\ny");
  EXPECT_EQ(editor.ClipboardTextToCopyOut(), "x\r\ny");
  EXPECT_FALSE(editor.ClipboardTextToCopyOut());  // nothing new
  editor.AppendToKillBuffer('z');
  // One appended character makes the whole buffer due for copying again, not just the addition.
  EXPECT_EQ(editor.ClipboardTextToCopyOut(), "x\r\nyz");
  editor.CopyClipboardTextIn("from\r\noutside");
  EXPECT_EQ(editor.killBuffer().bytes(), "from\noutside");
  EXPECT_FALSE(editor.ClipboardTextToCopyOut());  // the clipboard has it already
  // Empty clipboard text leaves the kill buffer as it was.
  editor.CopyClipboardTextIn("");
  EXPECT_EQ(editor.killBuffer().bytes(), "from\noutside");
}

TEST_F(Regions, PastedClipboardTextSplitsAtLineFeeds) {
  Document& doc = Open("A.TXT", "[]\n");
  editor.CopyClipboardTextIn("one\r\ntwo\r\nthree");
  Dot(1, 1);
  editor.Paste();
  EXPECT_EQ(Lines(doc), (std::vector<std::string>{"[one", "two", "three]"}));
}

}  // namespace
}  // namespace vexal::testing
