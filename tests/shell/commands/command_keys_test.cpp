// The command-key table: its fixed shape, key matching by table order, key texts, the
// commands that run without a document, the handler table's owners and recent-file texts.
#include <gtest/gtest.h>

#include "shell/commands/command_keys.h"
#include "shell/commands/command_owners.h"
#include "shell/commands/recent_files.h"

namespace vexal {
namespace {

TEST(CommandKeyTable, HasItsFixedShape) {
  auto table = MakeCommandKeyTable();
  ASSERT_EQ(table.size(), 153u);
  // Stored bindings name entries by index: these must never move, and added entries come after
  // the classic 148.
  EXPECT_EQ(table[0].command, 1296);
  EXPECT_EQ(table[1].command, 1273);
  EXPECT_EQ(table[147].command, 1212);
  const int added[] = {1110, 1111, 1112, 1113, 1140};
  const char keys[] = {'Z', 'X', 'C', 'V', 'Y'};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(table[148 + i].command, added[i]);
    EXPECT_EQ(table[148 + i].key, keys[i]);
    EXPECT_EQ(table[148 + i].flags, kKeyCtrl | kKeyCharacter);
  }
  int ctrlS = FirstEntryOf(table, 1103);
  ASSERT_GE(ctrlS, 0);
  EXPECT_EQ(table[ctrlS].key, 'S');
  EXPECT_EQ(table[ctrlS].flags, kKeyCtrl | kKeyCharacter);
  // Two entries each for 1106 and 1135.
  int n1106 = 0, n1135 = 0;
  for (auto& e : table) n1106 += e.command == 1106, n1135 += e.command == 1135;
  EXPECT_EQ(n1106, 2);
  EXPECT_EQ(n1135, 2);
  EXPECT_EQ(HandlerTableSize(), 131);
}

TEST(CommandKeyTable, MatchesKeysInTableOrder) {
  auto t = MakeCommandKeyTable();
  struct Case {
    int key;
    KeyState state;
    int command;
  } cases[] = {
      {kVkF9, {}, 1156},
      {kVkF9, {.shift = true}, 0},                     // a plain entry wants no modifier
      {kVkBack, {.alt = true}, 1110},                  // Alt+Backspace is Undo
      {kVkBack, {}, 0},                                // plain Backspace is typing
      {'X', {.alt = true}, 1106},
      {'S', {.ctrl = true, .shift = true}, 1103},    // Ctrl+S also answers Ctrl+Shift+S
      {kVkRight, {.ctrl = true}, 1163},              // 1163 stands before 1207
      {kVkRight, {.ctrl = true, .shift = true}, 1165},
      {kVkRight, {.shift = true}, 1154},
      {kVkDown, {.shift = true}, 1115},                // before 1166
      {kVkHome, {.ctrl = true, .shift = true}, 1121},  // Ctrl+Home's entry comes first
      {kVkHome, {.shift = true}, 1199},
      {kVkEnd, {.ctrl = true, .shift = true}, 1122},   // and Ctrl+End's
      {kVkF7, {.ctrl = true}, 1143},
      {kVkF7, {.ctrl = true, .shift = true}, 1144},    // a function key wants its exact entry
      {kVkF3, {.ctrl = true, .shift = true}, 1136},    // and without one takes the first match
      {kVkF5, {}, 1268},
      {'Z', {.ctrl = true}, 1110},                     // the keys a Windows user expects
      {'X', {.ctrl = true}, 1111},
      {'C', {.ctrl = true}, 1112},
      {'V', {.ctrl = true}, 1113},
      {'Y', {.ctrl = true}, 1140},
      {kVkInsert, {.shift = true}, 1113},              // beside the classic ones
      {'Z', {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindKeyCommand(t, c.key, c.state), c.command) << c.key;
  EXPECT_EQ(DebuggerKeyCommand(kVkF5), 340);
  EXPECT_EQ(DebuggerKeyCommand(kVkF2), 300);
  EXPECT_EQ(DebuggerKeyCommand(kVkF3), 0);
}

TEST(CommandKeyTable, TheUsersBindingOrMacroWinsOverAnAddedKey) {
  auto t = MakeCommandKeyTable();
  // A keyboard macro on Ctrl+V plays instead of Paste; one on Ctrl+Q takes nothing away.
  const std::vector<MacroEntry> macros = {{"v", 0, "text"}, {"q", 0, "x"}, {"c", 0, ""}};
  EXPECT_EQ(FindKeyCommand(t, 'V', {.ctrl = true}, &macros), 0);
  EXPECT_EQ(FindKeyCommand(t, 'C', {.ctrl = true}, &macros), 1112);  // an empty macro plays nothing
  EXPECT_EQ(FindKeyCommand(t, 'Z', {.ctrl = true}, &macros), 1110);
  EXPECT_EQ(FindKeyCommand(t, 'V', {.ctrl = true}), 1113);
  // The user gives Ctrl+Z to Show results (an earlier entry without a key): theirs wins.
  t[static_cast<std::size_t>(FirstEntryOf(t, 1192))] = {'Z', 1192, kKeyCtrl | kKeyCharacter | kKeyChangedByUser};
  EXPECT_EQ(FindKeyCommand(t, 'Z', {.ctrl = true}, &macros), 1192);
  // A user's own binding on an added entry is not given away to a macro.
  t[151] = {'V', 1113, kKeyCtrl | kKeyCharacter | kKeyChangedByUser};
  EXPECT_EQ(FindKeyCommand(t, 'V', {.ctrl = true}, &macros), 1113);
}

TEST(CommandKeyTable, MenusShowBothKeys) {
  const auto t = MakeCommandKeyTable();
  EXPECT_EQ(MenuTextWithKeys("&Undo", t, 1110), "&Undo\tCtrl+Z, Alt+BkSp");
  EXPECT_EQ(MenuTextWithKeys("Cu&t\told", t, 1111), "Cu&t\tCtrl+X, Shift+Del");
  EXPECT_EQ(MenuTextWithKeys("&Copy", t, 1112), "&Copy\tCtrl+C, Ctrl+Ins");
  EXPECT_EQ(MenuTextWithKeys("&Paste", t, 1113), "&Paste\tCtrl+V, Shift+Ins");
  EXPECT_EQ(MenuTextWithKeys("&Redo", t, 1140), "&Redo\tCtrl+Y");
  EXPECT_EQ(MenuTextWithKeys("&Save", t, 1103), "&Save\tCtrl+S");
  EXPECT_EQ(MenuTextWithKeys("&New", t, 1101), "&New");
}

TEST(CommandKeyTable, NamesKeys) {
  struct Case {
    CommandKeyEntry e;
    const char* text;
  } cases[] = {
      {{0, 1101, 0}, "<nothing>"},
      {{kVkF1, 1296, 0}, "F1"},
      {{'S', 1103, kKeyCtrl | kKeyCharacter}, "Ctrl+S"},
      {{kVkRight, 1165, kKeyShift | kKeyCtrl}, "Shift+Ctrl+R.Arrow"},
      {{kVkDelete, 1111, kKeyShift}, "Shift+Del"},
      {{kVkBack, 1110, kKeyAlt | kKeyCharacter}, "Alt+BkSp"},
      {{kVkF12, 1175, kKeyAlt | kKeyChangedByUser}, "Alt+F12"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyText(c.e), c.text);
  CommandKeyEntry f3{kVkF3, 1135, 0};
  EXPECT_EQ(MenuTextWithKey("Find &Next\tOld", &f3), "Find &Next\tF3");
  CommandKeyEntry none{0, 1101, kKeyCtrl};
  EXPECT_EQ(MenuTextWithKey("&New", &none), "&New");
}

TEST(CommandKeyTable, KnowsWhatRunsWithoutADocument) {
  EXPECT_TRUE(MayRunWithoutDocument(1156));   // F9, make
  EXPECT_FALSE(MayRunWithoutDocument(1123));  // Ctrl+G, go to line
  EXPECT_TRUE(MayRunWithoutDocument(1276));
  EXPECT_TRUE(MayRunWithoutDocument(1107));   // not in the table
}

TEST(CommandOwners, RouteEveryRowAndSayWhatIsMissing) {
  EXPECT_EQ(OwnerOfCommand(1137), CommandOwner::Search);
  EXPECT_EQ(OwnerOfCommand(1273), CommandOwner::Input);
  EXPECT_EQ(OwnerOfCommand(340), CommandOwner::Debugger);
  EXPECT_EQ(OwnerOfCommand(1121), CommandOwner::None);
  EXPECT_FALSE(OwnerAvailable(CommandOwner::Versions));
  EXPECT_NE(NotAvailableText(1223).find("Version control"), std::string::npos);
}

TEST(RecentFiles, ShortenAndTakeEntries) {
  EXPECT_EQ(RecentFileMenuText("C:\\SRC\\MAIN.C", "c:\\x"), "c:\\src\\main.c");
  EXPECT_EQ(RecentFileMenuText("MAIN.C", "C:\\WORK"), "c:\\work\\main.c");
  std::string longPath = "C:\\" + std::string(40, 'A') + "\\FILE.C";  // 50 characters
  ASSERT_EQ(longPath.size(), 50u);
  EXPECT_EQ(RecentFileMenuText(longPath, ""), "c:\\...file.c");
  EXPECT_TRUE(IsRecentFileMenuText("c:\\...file.c"));
  EXPECT_FALSE(IsRecentFileMenuText("&Print..."));
  std::deque<std::string> list = {"A", "B", "C"};
  EXPECT_EQ(TakeRecentFile(list, 1), "B");
  EXPECT_EQ(list, (std::deque<std::string>{"A", "C"}));
  EXPECT_EQ(TakeRecentFile(list, 5), "");
}

}  // namespace
}  // namespace vexal

#include "base/message_table.h"

namespace vexal {
namespace {

TEST(MenuHelp, EveryCommandOfTheTableHasItsText) {
  for (const CommandKeyEntry& e : MakeCommandKeyTable())
    EXPECT_FALSE(GetMessageText(e.command + 7000).empty()) << e.command;
  EXPECT_EQ(GetMessageText(1103 + 7000), "Save the current document to its file");
}

}  // namespace
}  // namespace vexal
