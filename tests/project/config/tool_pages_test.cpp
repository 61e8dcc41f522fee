// The pages of the program's own lists: help names, tools, macros, keywords, colours, bits.
#include <gtest/gtest.h>

#include "project/config/tool_pages.h"

namespace vexal::project::config {
namespace {

// Calls the functions behind several list and settings pages directly, without any dialog. The
// list editors change the vector they are handed and tell the outcome in their return value, so a
// test checks both the answer and the list left behind. Order matters inside a test, because later
// calls work on what earlier ones stored. The remaining tests check values that are derived from
// their arguments or held in fixed tables.
TEST(HelpPage, IllFormedHelpFileIsDroppedIllFormedCompilerIsRefused) {
  HelpAnswer a = AcceptHelpPage("c:\\help\\api.hlp", "hcrtf.exe");
  EXPECT_EQ(a.helpFile, "c:\\help\\api.hlp");
  EXPECT_EQ(a.helpCompiler, "hcrtf.exe");
  EXPECT_TRUE(a.error.empty());
  // Both names contain a blank, but only the compiler produces an error text; the help file is
  // just left unset.
  a = AcceptHelpPage("my help.hlp", "hc 31.exe");
  EXPECT_FALSE(a.helpFile);
  EXPECT_FALSE(a.helpCompiler);
  EXPECT_EQ(a.error, "[hc 31.exe]: incorrect file name");
}

TEST(UtilitiesPage, SecondToolGetsTheNextCommandAndGoesFirst) {
  std::vector<UtilityEntry> tools;
  UtilityAnswer a = ChangeOrAddUtility(tools, {"grep", "c:\\bin\\grep.exe", "-n", "", 0});
  EXPECT_TRUE(a.added);
  EXPECT_EQ(a.id, 1300);
  EXPECT_EQ(a.status, "Utility 'grep' ready");
  a = ChangeOrAddUtility(tools, {"diff", "c:\\bin\\diff.exe", "", "", 0});
  EXPECT_EQ(a.id, 1301);
  ASSERT_EQ(tools.size(), 2u);
  // New tools are inserted at the front, which pushes "grep" to index 1.
  EXPECT_EQ(tools[0].nickname, "diff");
  // Changing a tool keeps its command.
  a = ChangeOrAddUtility(tools, {"GREP", "c:\\bin\\grep2.exe", "", "c:\\", 0});
  // The nickname matches without regard to case, so "GREP" updates the entry in place at index 1.
  EXPECT_FALSE(a.added);
  EXPECT_EQ(a.id, 1300);
  EXPECT_EQ(tools[1].program, "c:\\bin\\grep2.exe");
}

TEST(UtilitiesPage, CommandsDoNotCollideAfterADelete) {
  std::vector<UtilityEntry> tools;
  (void)ChangeOrAddUtility(tools, {"one", "a.exe", "", "", 0});
  (void)ChangeOrAddUtility(tools, {"two", "b.exe", "", "", 0});
  UtilityAnswer d = DeleteUtility(tools, "one");
  EXPECT_TRUE(d.removed);
  EXPECT_EQ(d.id, 1300);
  EXPECT_EQ(d.status, "Utility [one] erased");
  UtilityAnswer a = ChangeOrAddUtility(tools, {"three", "c.exe", "", "", 0});
  // The number cannot come from the list size: with one tool left, 1300 + 1 would give 1301 a
  // second time. The freed number is used again instead.
  EXPECT_EQ(a.id, 1300);  // 1301 belongs to "two"
  EXPECT_EQ(DeleteUtility(tools, "none").error, "Can't find utility none");
}

TEST(UtilitiesPage, RefusedFields) {
  std::vector<UtilityEntry> tools;
  EXPECT_FALSE(ChangeOrAddUtility(tools, {"", "a.exe", "", "", 0}).error.empty());
  EXPECT_FALSE(ChangeOrAddUtility(tools, {"tenletters", "a.exe", "", "", 0}).error.empty());
  EXPECT_FALSE(ChangeOrAddUtility(tools, {"x", "", "", "", 0}).error.empty());
  // Names t0 to t11 fill the menu with twelve tools, so the next new one is refused.
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(ChangeOrAddUtility(tools, {"t" + std::to_string(i), "a.exe", "", "", 0}).added);
  EXPECT_EQ(ChangeOrAddUtility(tools, {"more", "a.exe", "", "", 0}).error, "The Utilities menu is full");
  // Exactly twelve also shows that none of the refused entries was added.
  EXPECT_TRUE(tools.size() == 12u);
}

TEST(MacrosPage, LettersTextsAndReplacement) {
  std::vector<MacroEntry> macros;
  EXPECT_FALSE(AddMacro(macros, 'a', "", 0));
  EXPECT_FALSE(AddMacro(macros, '1', "text", 0));
  EXPECT_TRUE(AddMacro(macros, 'B', "printf(\"\");\r\nnext", 7));
  ASSERT_NE(FindMacro(macros, 'b'), nullptr);
  // The letter was given as 'B' but is stored and looked up in lower case.
  EXPECT_EQ(FindMacro(macros, 'b')->position, 7);
  // The list shows the text up to its first line break.
  EXPECT_EQ(MacroListText(macros[0]), "b printf(\"\");");
  EXPECT_TRUE(AddMacro(macros, 'b', "x", 99));
  ASSERT_EQ(macros.size(), 1u);
  // Position 99 lies beyond the one-character text and is cut back to its length, 1. The entry was
  // replaced, not added.
  EXPECT_EQ(macros[0].position, 1);
  EXPECT_EQ(FindMacro(macros, 'c'), nullptr);
}

TEST(LanguagePage, KeywordsAndSupportBits) {
  std::vector<std::string> words = {"if"};
  EXPECT_FALSE(AddKeyword(words, "if"));
  EXPECT_FALSE(AddKeyword(words, "  "));
  // The blanks are trimmed before storing, which is also why a word of blanks alone counts as
  // empty.
  EXPECT_TRUE(AddKeyword(words, " until "));
  EXPECT_EQ(words.back(), "until");
  std::vector<LanguageSettings> langs(3);
  langs[0].name = "Pascal";
  langs[1].name = "C Language";
  langs[2].name = "Fortran";
  EXPECT_EQ(PreselectedLanguage(langs, "Fortran"), 2u);
  EXPECT_EQ(PreselectedLanguage(langs, ""), 1u);
  // Only the language bits are rewritten: Eiffel is cleared, C and Fortran are set, and the
  // unrelated bit 1 survives.
  EXPECT_EQ(WithLanguageSupport(1 | kProjectEiffel, true, true, false), 1 | kProjectC | kProjectFortran);
}

TEST(WorkspacePage, ResetColours) {
  EditorSettings e;
  StoreColours(kResetColours, e);
  EXPECT_EQ(e.backgroundColor, 16777215);
  EXPECT_EQ(e.textColor, 0);
  EXPECT_EQ(e.commentColor, 8388608);
  EXPECT_EQ(e.keywordColor, 128);
  EXPECT_EQ(ColoursOf(e), kResetColours);
}

TEST(BitPages, OneBoxPerBitInOrder) {
  std::int32_t expected = 1;
  for (const auto& box : EiffelFlagBoxes()) {
    EXPECT_EQ(box.bit, expected) << box.label;
    expected <<= 1;
  }
  // Doubling from 1 to 65536 takes sixteen steps, so a missing, repeated or misplaced box would
  // fail the test.
  EXPECT_EQ(expected, 65536);
  EXPECT_EQ(FortranFlagBoxes().size(), 8u);
  EXPECT_EQ(FortranFlagBoxes().back().bit, 128);
}

}  // namespace
}  // namespace vexal::project::config
