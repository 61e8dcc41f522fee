// The text forms of stored values, each with the inputs that matter at its edges.
#include <gtest/gtest.h>

#include "shell/settings/settings_codecs.h"

namespace vexal {
namespace {

// Runs each settings codec on literal text and values and compares the exact result, so the
// literals here pin the stored format. Formatters and parsers are mostly checked in both
// directions, with malformed text expected to give an empty optional or, for macro lines, false.
// The integer parser has no failure result and yields 0 or a clamped value instead. The later
// tests cover the splitters that cut long values, macro text and keyword lists into pieces, where
// the cases sit exactly at and just past each limit.
TEST(SettingInt, ReadsAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},        {"  -13", -13},    {"+7", 7},       {"12abc", 12},       {"abc", 0},
      {"", 0},           {"-", 0},          {"0x1F", 0},     {"2147483647", 2147483647},
      {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
      {"16794304", 0x10042C0},              {"270618116", 0x10214E04},
  };
  // The text is quoted in the failure message so that the empty and blank-led inputs can be
  // recognised.
  for (const auto& c : cases) EXPECT_EQ(ParseSettingInt(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(FormatSettingInt(-13), "-13");
}

TEST(StatusBarText, RoundTripsAndRejectsOtherShapes) {
  ScreenRect r{10, -20, 300, 400};
  EXPECT_EQ(FormatStatusBar(r), "10,-20,300,400");
  EXPECT_EQ(ParseStatusBar("10,-20,300,400"), r);
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "garbage"}) EXPECT_FALSE(ParseStatusBar(bad)) << bad;
  // Four zeros are well-formed text: parsing succeeds and the rectangle itself is empty, which
  // differs from the failed parses above.
  EXPECT_TRUE(ParseStatusBar("0,0,0,0")->Empty());
}

TEST(FrameText, RoundTripsAndRejectsShortOrNonNumeric) {
  FrameRect f{-4, 5, 800, 600};
  EXPECT_EQ(FormatFrame(f), "-4 5 800 600");
  EXPECT_EQ(ParseFrame("-4 5 800 600"), f);
  // Leading and repeated blanks between the numbers are accepted, although the formatter writes
  // single ones.
  EXPECT_EQ(ParseFrame("  -4   5 800 600"), f);
  for (const char* bad : {"", "1 2 3", "a b c d", "1 2 3 x"}) EXPECT_FALSE(ParseFrame(bad)) << bad;
}

TEST(AccelText, FourFieldsOfFourCharacters) {
  EXPECT_EQ(FormatAccel({3, 65, 112, 13}), "   3  65 112  13");
  auto b = ParseAccel("   3  65 112  13");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->index, 3);
  EXPECT_EQ(b->key, 65);
  EXPECT_EQ(b->command, 112);
  EXPECT_EQ(b->flags, 13);
}

TEST(AccelText, FiveDigitCommandKeepsTheFlags) {
  // The command needs five characters, so the text grows to 17. Fixed four-character columns would
  // read the command as 1400 and the flags from "0   ", so the parser has to allow for the extra
  // digit.
  std::string text = FormatAccel({7, 112, 14000, 9});
  EXPECT_EQ(text, "   7 11214000   9");
  auto b = ParseAccel(text);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->index, 7);
  EXPECT_EQ(b->key, 112);
  EXPECT_EQ(b->command, 14000);
  EXPECT_EQ(b->flags, 9);
}

TEST(AccelText, TooShortIsRejected) {
  EXPECT_FALSE(ParseAccel(""));
  // Twelve characters hold three whole fields, but the missing flags field makes the text invalid.
  EXPECT_FALSE(ParseAccel("   3  65 112"));
}

TEST(OpenFileText, RoundTripsIncludingBlanksInThePath) {
  OpenFileEntry plain{"C:\\SRC\\MAIN.C", 12, {-10, 20, 300, 400}};
  EXPECT_EQ(FormatOpenFile(plain), "C:\\SRC\\MAIN.C 12 -10 20 300 400");
  EXPECT_EQ(ParseOpenFile(FormatOpenFile(plain)), plain);
  // Blanks in the path mean the five numbers have to be recognised from the end of the text, not
  // by cutting at the first blank.
  OpenFileEntry blanks{"C:\\MY FILES\\A B.C", 1, {0, 0, 10, -10}};
  EXPECT_EQ(ParseOpenFile(FormatOpenFile(blanks)), blanks);
  // The last case has all five numbers but an empty path; the others lack a number or hold a
  // non-numeric one.
  for (const char* bad : {"", "C:\\A.C", "C:\\A.C 1 2 3 4", "C:\\A.C 1 2 3 4 x", " 1 2 3 4 5"})
    EXPECT_FALSE(ParseOpenFile(bad)) << bad;
}

TEST(BreakpointText, SplitsAtTheLastAt) {
  EXPECT_EQ(FormatBreakpoint({"MAIN.C", 17}), "MAIN.C@17");
  struct Case {
    const char* text;
    bool ok;
    const char* file;
    int line;
  } cases[] = {
      {"MAIN.C@17", true, "MAIN.C", 17}, {"C:\\A@B\\X.C@3", true, "C:\\A@B\\X.C", 3},
      {"MAIN.C", false, "", 0},          {"MAIN.C@0", false, "", 0},
      {"MAIN.C@x", false, "", 0},        {"@5", false, "", 0},
  };
  for (const auto& c : cases) {
    auto b = ParseBreakpoint(c.text);
    ASSERT_EQ(b.has_value(), c.ok) << c.text;
    if (b) {
      EXPECT_EQ(b->file, c.file);
      EXPECT_EQ(b->line, c.line);
    }
  }
}

TEST(FileProcessorText, SplitsAtTheFirstTwoHashes) {
  FileProcessorEntry p{"A.Y", "yacc A.Y", "A.C"};
  EXPECT_EQ(FormatFileProcessor(p), "A.Y#yacc A.Y#A.C");
  EXPECT_EQ(ParseFileProcessor("A.Y#yacc A.Y#A.C"), p);
  // Hashes after the second belong to the output, so "a#b#c#d" leaves "c#d" there.
  EXPECT_EQ(ParseFileProcessor("a#b#c#d")->output, "c#d");
  EXPECT_EQ(ParseFileProcessor("##"), (FileProcessorEntry{"", "", ""}));
  EXPECT_FALSE(ParseFileProcessor("a#b"));
  EXPECT_FALSE(ParseFileProcessor("abc"));
  // Input and output are each cut to 400 characters. The separators still count at their place in
  // the full text: the first hash stands at offset 1000, far beyond the cut.
  auto longOne = ParseFileProcessor(std::string(1000, 'x') + "#c#" + std::string(401, 'y'));
  EXPECT_EQ(longOne->input.size(), 400u);
  EXPECT_EQ(longOne->output.size(), 400u);
}

TEST(MacroText, ThreeDigitsPerByteTwentyOneBytesPerLine) {
  EXPECT_TRUE(EncodeMacroText("").empty());
  // Bytes are written as unsigned decimal padded to three digits: 65, 1 and 255 become 065, 001
  // and 255.
  EXPECT_EQ(EncodeMacroText("A\x01\xFF"), std::vector<std::string>{"065001255"});
  // Exactly 21 bytes fill one line of 63 digits, with no empty line after it.
  auto exact = EncodeMacroText(std::string(21, 'a'));
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0].size(), 63u);
  // 43 bytes split as 21, 21 and 1, and the last 'b' is 98.
  auto longer = EncodeMacroText(std::string(43, 'b'));
  ASSERT_EQ(longer.size(), 3u);
  EXPECT_EQ(longer[2], "098");
}

TEST(MacroText, DecodesEveryByteBack) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  std::string back;
  // Each decoded line is appended to the same string, so the 13 lines must be decoded in order.
  for (const auto& line : EncodeMacroText(all)) ASSERT_TRUE(DecodeMacroLine(line, back));
  EXPECT_EQ(back, all);
}

TEST(MacroText, RejectsMalformedLines) {
  for (const char* bad : {"06", "0650", "256", "0a5", "-01"}) {
    std::string bytes;
    EXPECT_FALSE(DecodeMacroLine(bad, bytes)) << bad;
  }
}

TEST(KeywordGroups, SevenToAGroup) {
  std::vector<std::string> words;
  for (int i = 0; i < 15; ++i) words.push_back("k" + std::to_string(i));
  auto groups = GroupKeywords(words);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0], "k0 k1 k2 k3 k4 k5 k6");
  EXPECT_EQ(groups[2], "k14");
  EXPECT_TRUE(GroupKeywords({}).empty());
  EXPECT_EQ(SplitKeywordGroup("  if   else\twhile "), (std::vector<std::string>{"if", "else", "while"}));
  EXPECT_TRUE(SplitKeywordGroup("   ").empty());
}

TEST(ValueParts, CutAt511Characters) {
  struct Case {
    std::size_t length, parts, last;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {511, 1, 511}, {512, 2, 1}, {1022, 2, 511}, {1023, 3, 1}};
  // Zero characters give no parts at all, so back() is read only when the list is not empty.
  for (const auto& c : cases) {
    auto parts = SplitIntoParts(std::string(c.length, 'd'));
    ASSERT_EQ(parts.size(), c.parts) << c.length;
    if (!parts.empty()) {
      EXPECT_EQ(parts.back().size(), c.last) << c.length;
    }
  }
}

TEST(ValueNames, FillTheIndexes) {
  EXPECT_EQ(ValueName("Util%dNickname", 3), "Util3Nickname");
  EXPECT_EQ(ValueName("Language%dKeywords%d", 2, 10), "Language2Keywords10");
  EXPECT_EQ(ValueName("Macro%dTextLine%d", 1, 0), "Macro1TextLine0");
}

}  // namespace
}  // namespace vexal
