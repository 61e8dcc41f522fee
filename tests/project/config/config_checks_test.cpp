// The checks the configuration pages share, and the "General" page built on them.
#include <gtest/gtest.h>

#include "base/editor_flags.h"
#include "platform/memory_file_system.h"
#include "project/config/config_checks.h"
#include "project/config/general_page.h"

namespace vexal::project::config {
namespace {

// Puts typed text through the field parsers first, then takes a settings page on a round trip.
// ShowGeneralPage turns the state into editable fields, a test changes some of them, and
// AcceptGeneralPage either stores them and reports follow-up work in effects, or returns a message
// with the field to focus. An in-memory file system stands behind the folder and program lookups.
// The fixture is new for each test, but within one test state and effects carry over from one
// accept to the next.
TEST(ConfigChecks, FieldNumbersTakeOneOptionalSign) {
  struct Case {
    const char* text;
    std::optional<long> value;
  } cases[] = {{"4", 4}, {" 8 ", 8}, {"+3", 3}, {"-2", -2}, {"0", 0},          {"abc", std::nullopt},
               {"", std::nullopt}, {"-", std::nullopt}, {"4x", std::nullopt}, {"1 2", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  // Blanks are trimmed at the ends only, so " 8 " is 8 while "1 2" is refused. Twenty nines do not
  // fit a long and give no value instead of a clamped one.
  for (const auto& c : cases) EXPECT_EQ(ParseFieldNumber(c.text), c.value) << c.text;
}

TEST(ConfigChecks, TabSizesOutsideOneToEightFallBackToFour) {
  // 0 and 9 lie just outside the range, and 1 and 8 below are its inclusive ends.
  for (long n : {0L, 9L, -1L, 100L}) EXPECT_EQ(TabSizeOf(n), 4) << n;
  for (long n : {1L, 3L, 8L}) EXPECT_EQ(TabSizeOf(n), n);
}

TEST(ConfigChecks, WellFormedFileNames) {
  // Leading dot folders are allowed, and "ab" is as short as an accepted name gets here, since "a"
  // fails below.
  for (const char* good : {"c:\\ocm\\bin\\hcrtf.exe", "hcrtf.exe", "..\\..\\help\\my_file-1.hlp", ".\\a~b.hlp", "ab"})
    EXPECT_TRUE(WellFormedFileName(good)) << good;
  // A second dot in the last component, a blank or a wildcard spoils the name. A colon passes only
  // after a drive letter, so both "c:\a:b.hlp" and "1:\x.hlp" fail.
  for (const char* bad : {"a", "", "two.dots.hlp", "with blank.hlp", "c:\\a:b.hlp", "1:\\x.hlp", "a*.hlp", "x;y"})
    EXPECT_FALSE(WellFormedFileName(bad)) << bad;
}

TEST(ConfigChecks, MakeProgramIsTheFirstWordTriedWithExe) {
  MemoryFileSystem fs;
  fs.Put("C:\\OCM\\BIN\\MAKE.EXE", "");
  fs.Put("C:\\Program Files\\ocm\\bin\\make.exe", "");
  EXPECT_EQ(FindCommandProgram(fs, "C:\\OCM\\BIN\\MAKE -f makefile"), "C:\\OCM\\BIN\\MAKE.EXE");
  EXPECT_EQ(FindCommandProgram(fs, "C:\\OCM\\BIN\\MAKE.EXE -k"), "C:\\OCM\\BIN\\MAKE.EXE");
  // The quotes delimit the program and are not part of the result.
  EXPECT_EQ(FindCommandProgram(fs, "\"C:\\Program Files\\ocm\\bin\\make.exe\" -k"), "C:\\Program Files\\ocm\\bin\\make.exe");
  // Without quotes the first word would be just "C:\Program", yet the path with its blank is still
  // found as a whole.
  EXPECT_EQ(FindCommandProgram(fs, "C:\\Program Files\\ocm\\bin\\make.exe"), "C:\\Program Files\\ocm\\bin\\make.exe");
  EXPECT_EQ(FindCommandProgram(fs, "C:\\OCM\\BIN\\MAKE.COM"), std::nullopt);  // has a "." already
  EXPECT_EQ(FindCommandProgram(fs, ""), std::nullopt);
}

TEST(ConfigChecks, SeparatorRewrites) {
  // A run of blanks becomes one semicolon, and blanks at either end leave none, so no empty entry
  // gets into the list.
  EXPECT_EQ(BlanksToSemicolons("  c:\\a   c:\\b c:\\c "), "c:\\a;c:\\b;c:\\c");
  EXPECT_EQ(SeparatorsToBlanks("a.lib,b.lib;c.lib"), "a.lib b.lib c.lib");
}

struct GeneralFixture : ::testing::Test {
  MemoryFileSystem fs;
  GeneralState state;
  GeneralEffects effects;
  void SetUp() override {
    ASSERT_FALSE(fs.MakeDirectory("C:\\WORK"));
    ASSERT_FALSE(fs.MakeDirectory("C:\\OCM"));
    // This folder exists but starts without files, which lets the compiler root test get past the
    // folder check and stop at the missing program.
    ASSERT_FALSE(fs.MakeDirectory("D:\\NEWOCM"));
    state.currentDir = "C:\\WORK";
    state.compilerRoot = "C:\\OCM";
    state.editorFlags = kEditorFlagsDefault;
    state.tabSize = 4;
  }
};

TEST_F(GeneralFixture, TabSizeZeroOrNineIsStoredAsFourAndTheRestIsTaken) {
  for (const char* typed : {"0", "9"}) {
    GeneralPage page = ShowGeneralPage(state);
    page.tabSize = typed;
    page.subScroll = kScrollVerySmooth;
    page.editorFlags |= kEditorAutoSave;
    // An out-of-range number does not refuse the page; it is replaced by 4 and the other fields
    // are stored as usual.
    ASSERT_TRUE(AcceptGeneralPage(page, fs, state, effects).accepted());
    EXPECT_EQ(state.tabSize, 4);
    EXPECT_EQ(state.subScroll, kScrollVerySmooth);
    EXPECT_TRUE(state.editorFlags & kEditorAutoSave);
  }
}

TEST_F(GeneralFixture, NonNumberTabSizeRefusesThePageAndWritesNothing) {
  GeneralPage page = ShowGeneralPage(state);
  page.tabSize = "abc";
  page.subScroll = kScrollSmooth;
  page.editorFlags = 0;
  // The scroll and flag changes are valid in themselves, so comparing with this copy shows that
  // one bad field holds back the whole page.
  const GeneralState before = state;
  PageVerdict v = AcceptGeneralPage(page, fs, state, effects);
  EXPECT_EQ(v.message, "Incorrect number 'abc'");
  EXPECT_EQ(v.focus, kGeneralTabSizeField);
  EXPECT_EQ(state.subScroll, before.subScroll);
  EXPECT_EQ(state.editorFlags, before.editorFlags);
}

TEST_F(GeneralFixture, CurrentFolderMustExistAndIsUpperCased) {
  GeneralPage page = ShowGeneralPage(state);
  page.currentDir = "c:\\nowhere";
  PageVerdict v = AcceptGeneralPage(page, fs, state, effects);
  // The message already shows the upper-cased path, so the conversion comes before the existence
  // check.
  EXPECT_EQ(v.message, "Directory C:\\NOWHERE doesn't exist");
  EXPECT_EQ(v.focus, kGeneralCurrentDirField);
  ASSERT_FALSE(fs.MakeDirectory("C:\\OTHER"));
  page.currentDir = "c:\\other";
  ASSERT_TRUE(AcceptGeneralPage(page, fs, state, effects).accepted());
  EXPECT_EQ(state.currentDir, "C:\\OTHER");
  EXPECT_TRUE(effects.changeDirectory);
}

TEST_F(GeneralFixture, NewCompilerRootIsCheckedStepByStep) {
  GeneralPage page = ShowGeneralPage(state);
  struct Case {
    const char* root;
    const char* message;
  } cases[] = {
      {"\\ocm", "Missing drive name in \\ocm"},
      {"E:\\NONE", "Directory E:\\NONE doesn't exist"},
      {"D:\\NEWOCM", "Can't find D:\\NEWOCM\\bin\\ocm.exe"},
  };
  // Each root gets one check further than the one before: drive name, folder, then compiler
  // program.
  for (const auto& c : cases) {
    page.compilerPath = c.root;
    PageVerdict v = AcceptGeneralPage(page, fs, state, effects);
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(v.focus, kGeneralCurrentDirField);
  }
  // Supplying one file at a time moves the failure on to the next check, the library, until
  // nothing is missing.
  fs.Put("D:\\NEWOCM\\bin\\ocm.exe", "");
  EXPECT_EQ(AcceptGeneralPage(page, fs, state, effects).message, "Can't find D:\\NEWOCM\\lib\\kernel32.lib");
  fs.Put("D:\\NEWOCM\\lib\\kernel32.lib", "");
  ASSERT_TRUE(AcceptGeneralPage(page, fs, state, effects).accepted());
  EXPECT_TRUE(effects.newCompilerRoot);
  EXPECT_EQ(state.compilerRoot, "D:\\NEWOCM");
  // The same root again, in another case, is no change and is not checked.
  page.compilerPath = "d:\\newocm";
  ASSERT_TRUE(AcceptGeneralPage(page, fs, state, effects).accepted());
  // The same effects object held true after the previous accept, so every accept has to set this
  // flag anew.
  EXPECT_FALSE(effects.newCompilerRoot);
}

TEST_F(GeneralFixture, SwitchesThatNeedWorkAreReported) {
  GeneralPage page = ShowGeneralPage(state);
  // Exclusive or flips both bits whatever the defaults are, so each counts as a switch.
  page.editorFlags ^= kEditorSmallOutputFont | kEditorAutoSave;
  page.showFilesBar = !state.showFilesBar;
  ASSERT_TRUE(AcceptGeneralPage(page, fs, state, effects).accepted());
  EXPECT_TRUE(effects.outputFontSwitched);
  EXPECT_TRUE(effects.autosaveSwitched);
  EXPECT_TRUE(effects.filesBarSwitched);
  EXPECT_FALSE(effects.changeDirectory);
  // The first accept stored the new values, so a page shown from that state differs in nothing and
  // reports no work.
  ASSERT_TRUE(AcceptGeneralPage(ShowGeneralPage(state), fs, state, effects).accepted());
  EXPECT_FALSE(effects.outputFontSwitched || effects.autosaveSwitched || effects.filesBarSwitched);
}

}  // namespace
}  // namespace vexal::project::config
