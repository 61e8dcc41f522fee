// LoadAllSettings and SaveAllSettings over an in-memory store: a full round trip, the stored
// forms of the lists, the order of the writes, and registries holding garbage.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "shell/settings/all_settings.h"
#include "shell/settings/settings_lists.h"

namespace vexal {
namespace {

AppSettings Sample() {
  AppSettings a;
  a.editor.tabSize = 3;
  a.editor.commentColor = 0x00FF00;
  a.editor.keywordColor = 0x123456;
  a.editor.textColor = 0x010203;
  a.editor.backgroundColor = 0xEEEEEE;
  a.editor.fontName = "Lucida Console";
  a.editor.fontHeight = -16;
  a.editor.fontStyle = 700;
  a.editor.fontFamily = 0x31;
  a.editor.printerFontName = "Courier New";
  a.editor.printerFontSize = 10;
  a.editor.print = 77;
  a.editor.editorFlags = 0x45;
  a.editor.subScroll = 4;
  a.editor.outputWndHeight = 120;
  a.editor.includeFlags = 3;
  a.editor.findFlags = 0x1234;
  a.editor.grep = 0x55;
  a.editor.indentOptions = 0x10042C0;
  a.editor.indentConstants = 0x10214E04;
  a.frame = {10, 20, 800, 600, true};
  a.statusBar = {1, 2, 300, 40};
  a.paths.winHelpDataBase = "C:\\HELP\\API.HLP";
  a.paths.currentDir = "C:\\WORK";
  a.paths.currentFile = "C:\\WORK\\MAIN.C";
  a.debugger = {"-v input.txt", "C:\\WORK\\APP.EXE", "C:\\WORK\\RUN", 3};
  a.utilities = {{"Grep", "C:\\BIN\\GREP.EXE", "-n $CURSOR$", "C:\\WORK", 1300},
                 {"Lint", "LINT.EXE", "$FILE$", "", 1301}};
  LanguageSettings pascal{"Pascal", "PAS", "^procedure", "^end;", "{", "'", "PASICON", 3, 7, {}, false};
  for (int i = 0; i < 15; ++i) pascal.keywords.push_back("kw" + std::to_string(i));
  a.languages = {pascal};
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  a.macros = {{"F11", 5, bytes}, {"Ctrl+Q", 0, std::string(21, 'z')}};
  a.commandKeys = {{65, 1100, 0}, {66, 1101, 0}, {67, 1102, 0}, {112, 1156, 8 | 1}};
  a.openWindows = {{"C:\\WORK\\MAIN.C", 12, {0, 0, 500, 400}}, {"C:\\WORK\\UTIL.C", 1, {-5, 0, 200, 100}}};
  return a;
}

TEST_F(SettingsTest, RoundTripKeepsEverySetting) {
  files.Put("C:\\HELP\\API.HLP", "");
  AppSettings saved = Sample();
  ASSERT_EQ(SaveAllSettings(context, saved), SaveResult::Saved);
  EXPECT_TRUE(errors.texts.empty());

  AppSettings loaded;
  loaded.commandKeys = {{65, 1100, 0}, {66, 1101, 0}, {67, 1102, 0}, {113, 1156, 0}};
  ASSERT_TRUE(LoadAllSettings(context, loaded));
  const EditorSettings& e = loaded.editor;
  EXPECT_EQ(e.tabSize, 3);
  EXPECT_EQ(e.commentColor, 0x00FF00);
  EXPECT_EQ(e.keywordColor, 0x123456);
  EXPECT_EQ(e.textColor, 0x010203);
  EXPECT_EQ(e.backgroundColor, 0xEEEEEE);
  EXPECT_EQ(e.fontName, "Lucida Console");
  EXPECT_EQ(e.fontHeight, -16);
  EXPECT_EQ(e.fontStyle, 700);
  EXPECT_EQ(e.printerFontSize, 10);
  EXPECT_EQ(e.print, 77);
  EXPECT_EQ(e.editorFlags, 0x45);
  EXPECT_TRUE(e.autoIndent());
  EXPECT_EQ(e.subScroll, 4);
  EXPECT_EQ(e.outputWndHeight, 120);
  EXPECT_EQ(e.includeFlags, 3);
  EXPECT_EQ(e.findFlags, 0x1234);
  EXPECT_EQ(e.grep, 0x55);
  EXPECT_EQ(e.indentOptions, 0x10042C0);
  EXPECT_EQ(e.indentConstants, 0x10214E04);
  EXPECT_EQ(loaded.frame.x, 10);
  EXPECT_EQ(loaded.frame.cy, 600);
  EXPECT_TRUE(loaded.frame.zoomed);
  EXPECT_EQ(loaded.statusBar, saved.statusBar);
  EXPECT_TRUE(loaded.statusBarKnown());
  EXPECT_EQ(loaded.paths.winHelpDataBase, "C:\\HELP\\API.HLP");
  EXPECT_EQ(loaded.paths.currentDir, "C:\\WORK");
  EXPECT_EQ(loaded.paths.currentFile, "C:\\WORK\\MAIN.C");
  EXPECT_EQ(loaded.paths.compilerRoot, "C:\\OCM");
  EXPECT_EQ(loaded.debugger.arguments, "-v input.txt");
  EXPECT_EQ(loaded.debugger.exeName, "C:\\WORK\\APP.EXE");
  EXPECT_EQ(loaded.debugger.directory, "C:\\WORK\\RUN");
  EXPECT_EQ(loaded.debugger.flags, 3);
  EXPECT_EQ(loaded.utilities, saved.utilities);
  ASSERT_EQ(loaded.languages.size(), 1u);
  EXPECT_EQ(loaded.languages[0].keywords, saved.languages[0].keywords);
  EXPECT_EQ(loaded.languages[0].startFunction, "^procedure");
  EXPECT_EQ(loaded.languages[0].code, 7);
  EXPECT_EQ(loaded.languages[0].icon, "");  // not read back
  EXPECT_TRUE(loaded.languages[0].createdFromSettings);
  EXPECT_EQ(loaded.macros, saved.macros);
  EXPECT_EQ(loaded.commandKeys[3], (CommandKeyEntry{112, 1156, 9}));
  EXPECT_EQ(loaded.restoredKeyEntries, std::vector<int>{3});
  ASSERT_EQ(loaded.openFileLines.size(), 2u);
  EXPECT_EQ(loaded.openFileLines[1], "C:\\WORK\\UTIL.C 1 -5 0 200 100");
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(SettingsTest, StoredFormsOfTheLists) {
  AppSettings a = Sample();
  ASSERT_EQ(SaveAllSettings(context, a), SaveResult::Saved);
  EXPECT_EQ(Root("Tabsize"), "3");
  EXPECT_EQ(Root("StatusBar"), "1,2,300,40");
  EXPECT_EQ(Root("FrameZoomed"), "1");
  EXPECT_EQ(Root("NumberOfUtilities"), "2");
  EXPECT_EQ(Root("Util2Progname"), "LINT.EXE");
  EXPECT_EQ(Root("Util1ID"), "1300");
  EXPECT_EQ(Root("Languages"), "1");
  EXPECT_EQ(Root("Language1KeywordCount"), "15");
  EXPECT_EQ(Root("Language1Keywords1"), "kw0 kw1 kw2 kw3 kw4 kw5 kw6");
  EXPECT_EQ(Root("Language1Keywords3"), "kw14");
  EXPECT_EQ(Root("Language1Keywords4"), "<missing>");
  EXPECT_EQ(Root("Language1Icon"), "PASICON");
  EXPECT_EQ(Root("Macros"), "2");
  EXPECT_EQ(Root("Macro1Length"), "256");
  EXPECT_EQ(Root("Macro1TextLine0").substr(0, 9), "000001002");
  EXPECT_EQ(Root("Macro2TextLine0").size(), 63u);
  EXPECT_EQ(Root("Macro2TextLine1"), "<missing>");
  EXPECT_EQ(Root("Accelerators"), "1");
  EXPECT_EQ(Root("Accel1"), "   3 1121156   9");
  EXPECT_EQ(Root("OpenFiles"), "2");
  EXPECT_EQ(Root("OpenFile1"), "C:\\WORK\\MAIN.C 12 0 0 500 400");
  EXPECT_EQ(Root("Projects"), "0");
  EXPECT_EQ(Root("CurrentProject"), "");
  EXPECT_EQ(Root("IndentConstants"), "270618116");
}

// A store that fails one chosen write, to see where a sequence stops.
class FailingAtStore : public MemorySettingsStore {
 public:
  std::string failName;
  std::vector<std::string> written;
  bool Set(const std::string& key, const std::string& name, const std::string& value) override {
    if (name == failName) return false;
    written.push_back(name);
    return MemorySettingsStore::Set(key, name, value);
  }
};

TEST_F(SettingsTest, WritesGlobalSettingsInTheirOrderAndStopsAtTheFirstFailure) {
  FailingAtStore failing;
  failing.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
  failing.written.clear();
  SettingsContext ctx{failing, files};
  AppSettings a = Sample();
  ASSERT_EQ(SaveAllSettings(ctx, a), SaveResult::Saved);
  std::vector<std::string> firstNames(failing.written.begin(), failing.written.begin() + 18);
  EXPECT_EQ(firstNames, (std::vector<std::string>{"StatusBar", "Tabsize", "FindFlags", "CommentColor", "KeywordColor",
                                                 "OutputWndHeight", "EditorFlags", "Grep", "FontHeight", "FontStyle",
                                                 "Print", "FrameZoomed", "FontFamily", "TextColor", "BackgroundColor",
                                                 "PrinterFontName", "PrinterFontSize", "SubScroll"}));
  std::vector<std::string> lastNames(failing.written.end() - 18, failing.written.end());
  EXPECT_EQ(lastNames, (std::vector<std::string>{"IncludeFlags", "WinHelpDataBase", "CurrentDir", "FontName",
                                                "IndentOptions", "DebuggerArguments", "DebuggerDir", "DebuggerExeName",
                                                "DebuggerFlags", "IndentConstants", "CurrentFile", "FrameX", "FrameY",
                                                "FrameCX", "FrameCY", "OpenFiles", "OpenFile1", "OpenFile2"}));
  EXPECT_EQ(failing.written.back(), "OpenFile2");

  FailingAtStore stops;
  stops.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
  stops.failName = "Grep";
  stops.written.clear();
  SettingsContext stopping{stops, files};
  EXPECT_EQ(SaveAllSettings(stopping, a), SaveResult::Failed);
  EXPECT_EQ(stops.written.back(), "EditorFlags");
  EXPECT_EQ(std::count(stops.written.begin(), stops.written.end(), "FrameX"), 0);
  EXPECT_EQ(errors.texts, std::vector<std::string>{"Error 0 writing to the registry"});
}

TEST_F(SettingsTest, SwitchOffRefusesEveryWrite) {
  context.saveSettings = false;
  AppSettings a = Sample();
  EXPECT_EQ(SaveAllSettings(context, a), SaveResult::Refused);
  EXPECT_FALSE(store.KeyExists(kRootKey));
}

TEST_F(SettingsTest, SecondaryInstanceDoesNotRewriteBackupFile) {
  store.Set(kRootKey, "BackupFile", "1");
  store.Set(kRootKey, "EditorFlags", "1");
  context.saveSettings = false;
  AppSettings a;
  ASSERT_TRUE(LoadAllSettings(context, a));
  EXPECT_EQ(a.editor.editorFlags, 1 | kEditorBackups);
  EXPECT_EQ(Root("BackupFile"), "1");
}

TEST_F(SettingsTest, BackupFileOneSetsTheBackupBitOnce) {
  struct Case {
    const char* stored;
    std::int32_t flags;
    const char* after;
  } cases[] = {{"1", 1 | kEditorBackups, "0"}, {"0", 1, "0"}, {"2", 1, "2"}, {"x", 1, "x"}};
  for (const auto& c : cases) {
    store.Set(kRootKey, "BackupFile", c.stored);
    store.Set(kRootKey, "EditorFlags", "1");
    AppSettings a;
    ASSERT_TRUE(LoadAllSettings(context, a));
    EXPECT_EQ(a.editor.editorFlags, c.flags) << c.stored;
    EXPECT_EQ(Root("BackupFile"), c.after) << c.stored;
  }
}

TEST_F(SettingsTest, SingleValueReadRules) {
  struct Case {
    const char* name;
    const char* stored;
    std::function<bool(const AppSettings&)> check;
  } cases[] = {
      {"SubScroll", "0", [](auto& a) { return a.editor.subScroll == 1; }},
      {"SubScroll", "-5", [](auto& a) { return a.editor.subScroll == 1; }},
      {"SubScroll", "10", [](auto& a) { return a.editor.subScroll == 10; }},
      {"CurrentFile", "UNTITLED", [](auto& a) { return a.paths.currentFile.empty(); }},
      {"CurrentFile", "Untitled", [](auto& a) { return a.paths.currentFile.empty(); }},
      {"CurrentFile", "C:\\A.C", [](auto& a) { return a.paths.currentFile == "C:\\A.C"; }},
      {"FontName", "", [](auto& a) { return a.editor.fontName == "Courier"; }},
      {"FontName", "Fixedsys", [](auto& a) { return a.editor.fontName == "Fixedsys"; }},
      {"IndentOptions", "", [](auto& a) { return a.editor.indentOptions == 0x10042C0; }},
      {"IndentOptions", "5", [](auto& a) { return a.editor.indentOptions == 5; }},
      {"Tabsize", "0", [](auto& a) { return a.editor.tabSize == 4; }},
      {"Tabsize", "9", [](auto& a) { return a.editor.tabSize == 4; }},
      {"Tabsize", "8", [](auto& a) { return a.editor.tabSize == 8; }},
      {"FrameCX", "-300", [](auto& a) { return a.frame.UsesDefault(); }},
      {"FrameCX", "0", [](auto& a) { return a.frame.UsesDefault(); }},
      {"StatusBar", "", [](auto& a) { return !a.statusBarKnown(); }},
      {"StatusBar", "5,5,5,50", [](auto& a) { return !a.statusBarKnown(); }},
      {"WinHelpDataBase", "C:\\GONE.HLP", [](auto& a) { return a.paths.winHelpDataBase == "C:\\OCM\\bin\\win32hlp.hlp"; }},
  };
  for (const auto& c : cases) {
    MemorySettingsStore fresh;
    fresh.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
    fresh.Set(kRootKey, "FrameCY", "300");
    fresh.Set(kRootKey, c.name, c.stored);
    SettingsContext ctx{fresh, files};
    AppSettings a;
    a.frame.cx = 500;
    ASSERT_TRUE(LoadAllSettings(ctx, a));
    EXPECT_TRUE(c.check(a)) << c.name << "=" << c.stored;
  }
}

TEST_F(SettingsTest, GarbageAndHugeValuesGiveDefaults) {
  const std::string huge(200000, '7');
  const char* names[] = {"Tabsize", "CommentColor", "KeywordColor", "TextColor", "BackgroundColor", "FontName",
                         "FontHeight", "FontStyle", "FontFamily", "PrinterFontName", "PrinterFontSize", "Print",
                         "EditorFlags", "SubScroll", "OutputWndHeight", "IncludeFlags", "FindFlags", "Grep",
                         "IndentOptions", "IndentConstants", "FrameX", "FrameY", "FrameCX", "FrameCY", "FrameZoomed",
                         "StatusBar", "WinHelpDataBase", "CurrentDir", "CurrentFile", "DebuggerArguments",
                         "DebuggerExeName", "DebuggerDir", "DebuggerFlags", "BackupFile", "CurrentProject",
                         "NumberOfUtilities", "Languages", "Macros", "Accelerators", "OpenFiles"};
  for (const std::string& value : {huge, std::string("\xFF\xFE garbage \x01"), std::string("-2147483648"),
                                   std::string("2147483647")}) {
    MemorySettingsStore fresh;
    fresh.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
    for (const char* name : names) fresh.Set(kRootKey, name, value);
    SettingsContext ctx{fresh, files};
    AppSettings a;
    a.commandKeys.resize(3);
    ASSERT_TRUE(LoadAllSettings(ctx, a));
    EXPECT_GE(a.editor.tabSize, 1);
    EXPECT_LE(a.editor.tabSize, 8);
    EXPECT_GE(a.editor.subScroll, 1);
    EXPECT_GE(a.editor.outputWndHeight, 0);
    EXPECT_LE(a.editor.fontName.size(), 31u);
    EXPECT_LE(a.editor.printerFontName.size(), 31u);
    EXPECT_LE(a.editor.commentColor, 0xFFFFFF);
    EXPECT_GE(a.editor.commentColor, 0);
    EXPECT_LE(a.debugger.arguments.size(), 511u);
    EXPECT_LE(a.utilities.size(), static_cast<std::size_t>(kMaxUtilities));
    EXPECT_LE(a.openFileLines.size(), static_cast<std::size_t>(kMaxListCount));
  }
  // Huge text values read as missing: the defaults stay.
  MemorySettingsStore fresh;
  fresh.Set(kCompilerKey, "includepath", "C:\\OCM\\include");
  fresh.Set(kRootKey, "FontName", huge);
  fresh.Set(kRootKey, "CurrentDir", huge);
  fresh.Set(kRootKey, "Tabsize", huge);
  SettingsContext ctx{fresh, files};
  AppSettings a;
  a.paths.currentDir = "C:\\START";
  ASSERT_TRUE(LoadAllSettings(ctx, a));
  EXPECT_EQ(a.editor.fontName, "Courier");
  EXPECT_EQ(a.paths.currentDir, "C:\\START");
  EXPECT_EQ(a.editor.tabSize, 4);
}

TEST_F(SettingsTest, BadListEntriesAreSkippedNeverWrittenOutsideTheTable) {
  store.Set(kRootKey, "Accelerators", "6");
  store.Set(kRootKey, "Accel1", "   3  65 112  13");    // entry 3: key 65, flags 13
  store.Set(kRootKey, "Accel2", "  99  66 112   1");    // outside the table
  store.Set(kRootKey, "Accel3", "  -1  66 112   1");    // outside the table
  store.Set(kRootKey, "Accel4", "short");
  store.Set(kRootKey, "Accel5", "   0  67 100   2");
  // Accel6 missing: reading stops.
  store.Set(kRootKey, "Accel7", "   1  68 100   2");
  store.Set(kRootKey, "NumberOfUtilities", "4");
  auto tool = [&](int i, const std::string& nick, const std::string& id) {
    std::string n = std::to_string(i);
    store.Set(kRootKey, "Util" + n + "Nickname", nick);
    store.Set(kRootKey, "Util" + n + "Progname", "P" + n);
    store.Set(kRootKey, "Util" + n + "ProgArgs", "");
    store.Set(kRootKey, "Util" + n + "StartDir", "");
    store.Set(kRootKey, "Util" + n + "ID", id);
  };
  tool(1, "Good", "1300");
  tool(2, "TooLongNickname", "1301");
  tool(3, "BadId", "1106");  // would close the program
  tool(4, "Also", "1302");
  AppSettings a;
  a.commandKeys.resize(4);
  ASSERT_TRUE(LoadAllSettings(context, a));
  EXPECT_EQ(a.commandKeys[3], (CommandKeyEntry{65, 0, 13}));
  EXPECT_EQ(a.commandKeys[0], (CommandKeyEntry{67, 0, 2 | 8}));
  EXPECT_EQ(a.commandKeys[1], (CommandKeyEntry{}));
  EXPECT_EQ(a.restoredKeyEntries, (std::vector<int>{3, 0}));
  ASSERT_EQ(a.utilities.size(), 2u);
  EXPECT_EQ(a.utilities[0].nickname, "Good");
  EXPECT_EQ(a.utilities[1].nickname, "Also");
}

TEST_F(SettingsTest, MacrosSurviveDamagedNeighbours) {
  store.Set(kRootKey, "Macros", "4");
  auto macro = [&](int i, const std::string& length, std::vector<std::string> lines) {
    std::string n = std::to_string(i);
    store.Set(kRootKey, "Macro" + n + "Code", "F" + n);
    store.Set(kRootKey, "Macro" + n + "Position", "0");
    store.Set(kRootKey, "Macro" + n + "Length", length);
    for (std::size_t j = 0; j < lines.size(); ++j) store.Set(kRootKey, "Macro" + n + "TextLine" + std::to_string(j), lines[j]);
  };
  macro(1, "0", {});                  // empty: skipped, not the end of the list
  macro(2, "2", {"065066"});          // "AB"
  macro(3, "3", {"065999"});          // a byte above 255: skipped
  macro(4, "1000000000", {"065"});    // lines run out: skipped
  AppSettings a;
  ASSERT_TRUE(LoadAllSettings(context, a));
  ASSERT_EQ(a.macros.size(), 1u);
  EXPECT_EQ(a.macros[0].code, "F2");
  EXPECT_EQ(a.macros[0].text, "AB");
}

TEST_F(SettingsTest, LanguagesUpdateExistingAndAddNewAtTheHead) {
  store.Set(kRootKey, "Languages", "3");
  store.Set(kRootKey, "Language1", "C Language");
  store.Set(kRootKey, "Language1Extension", "C;H");
  store.Set(kRootKey, "Language1Code", "99");
  store.Set(kRootKey, "Language1KeywordCount", "3");
  store.Set(kRootKey, "Language1Keywords1", "int   char  void");
  store.Set(kRootKey, "Language2", "Fortran");
  store.Set(kRootKey, "Language2KeywordCount", "9");
  store.Set(kRootKey, "Language2Keywords1", "a b c d e f g");
  // group 2 missing: the 7 found are taken
  store.Set(kRootKey, "Language3", "Eiffel");
  store.Set(kRootKey, "Language3KeywordCount", "0");
  AppSettings a;
  a.languages = {{"C Language", "C", "", "", "/*", "\"'", "", 1, 1, {"if"}, false}};
  ASSERT_TRUE(LoadAllSettings(context, a));
  ASSERT_EQ(a.languages.size(), 3u);
  EXPECT_EQ(a.languages[0].name, "Eiffel");
  EXPECT_EQ(a.languages[1].name, "Fortran");
  EXPECT_EQ(a.languages[1].keywords.size(), 7u);
  EXPECT_EQ(a.languages[2].name, "C Language");
  EXPECT_EQ(a.languages[2].code, 1);  // the code of a known language is not replaced
  EXPECT_EQ(a.languages[2].extensions, "C;H");
  EXPECT_EQ(a.languages[2].commentChars, "");  // absent values give empty texts
  EXPECT_EQ(a.languages[2].keywords, (std::vector<std::string>{"int", "char", "void"}));
  EXPECT_FALSE(a.languages[2].createdFromSettings);
}

TEST_F(SettingsTest, ProjectListFromSubkeys) {
  store.Set(std::string(kRootKey) + "\\Alpha", "Name", "Alpha");
  store.Set(std::string(kRootKey) + "\\Beta", "Name", "Beta");
  store.Set(std::string(kRootKey) + "\\" + std::string(51, 'L'), "Name", "x");
  store.Set(kRootKey, "CurrentProject", "");
  store.Set(kRootKey, "CMSProjectPath", "Beta");
  AppSettings a;
  ASSERT_TRUE(LoadAllSettings(context, a));
  EXPECT_EQ(a.projects, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(a.projectToOpen, "Beta");
  ASSERT_TRUE(a.project);
  EXPECT_EQ(a.project->state.name, "Beta");
}

TEST_F(SettingsTest, OpenFilesGoToTheProjectKeyWhileAProjectIsOpen) {
  AppSettings a = Sample();
  a.project.emplace();
  a.project->state.name = "Alpha";
  ASSERT_EQ(SaveAllSettings(context, a), SaveResult::Saved);
  EXPECT_EQ(Root("OpenFiles"), "<missing>");
  EXPECT_EQ(Root("Projects"), "1");
  EXPECT_EQ(Root("Project1"), "Alpha");
  EXPECT_EQ(Root("CurrentProject"), "Alpha");
  const std::string key = std::string(kRootKey) + "\\Alpha";
  EXPECT_EQ(Value(key, "OpenFiles"), "2");
  EXPECT_EQ(Value(key, "Frame"), "10 20 800 600");
  EXPECT_EQ(Value(key, "ProjectPath"), "C:\\WORK");

  AppSettings loaded;
  ASSERT_TRUE(LoadAllSettings(context, loaded));
  ASSERT_TRUE(loaded.project);
  EXPECT_EQ(loaded.openFileLines.size(), 2u);
  EXPECT_EQ(loaded.project->state.openFiles[0].path, "C:\\WORK\\MAIN.C");
}

}  // namespace
}  // namespace vexal
