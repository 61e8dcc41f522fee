// The keyboard customization dialog's logic: reading typed keys, its refusals, and the copy
// that only reaches the live table on validation.
#include <gtest/gtest.h>

#include "shell/commands/command_keys.h"
#include "shell/commands/key_customization.h"

namespace vexal {
namespace {

TEST(KeyText, IsReadBack) {
  struct Case {
    const char* typed;
    int key, flags;
  } cases[] = {
      {"Ctrl+F6", kVkF6, kKeyCtrl},
      {"shift+f3", kVkF3, kKeyShift},
      {"Alt+Home", kVkHome, kKeyAlt},
      {"Shift+Ctrl+R.Arrow", kVkRight, kKeyShift | kKeyCtrl},
      {"ctrl+q", 'Q', kKeyCtrl | kKeyCharacter},
      {"F11", kVkF11, 0},
      {"Ctrl+PgDn", kVkPageDown, kKeyCtrl},
  };
  for (const Case& c : cases) {
    auto k = ParseKeyText(c.typed);
    ASSERT_TRUE(k) << c.typed;
    EXPECT_EQ(k->key, c.key) << c.typed;
    EXPECT_EQ(k->flags, c.flags) << c.typed;
  }
  EXPECT_FALSE(ParseKeyText("q"));  // a plain character is no key
  EXPECT_FALSE(ParseKeyText(""));
}

TEST(KeyCustomization, RefusesKeysOfWindowsAndTheTools) {
  struct Case {
    const char* typed;
    const char* refusal;
  } cases[] = {
      {"Ctrl+F6", "Ctrl+F6 is already used by Windows!"},
      {"alt+f4", "alt+f4 is already used by Windows!"},
      {"F10", "F10 is already used by Windows!"},
      {"Shift+F10", "Shift+F10 is already used by Windows!"},
      {"Shift+F3", "Shift+F3 is reserved by Vexal (utilities)"},
  };
  KeyCustomization dialog(MakeCommandKeyTable());
  ASSERT_TRUE(dialog.Choose(1123, "Line\tCtrl+G"));
  for (const Case& c : cases) {
    auto r = dialog.Change(c.typed);
    ASSERT_TRUE(r) << c.typed;
    ASSERT_TRUE(r->refusal) << c.typed;
    EXPECT_EQ(*r->refusal, c.refusal);
  }
}

TEST(KeyCustomization, ChangesTheCopyUntilValidated) {
  std::vector<CommandKeyEntry> live = MakeCommandKeyTable();
  KeyCustomization dialog(live);
  EXPECT_FALSE(dialog.Choose(1107, "&About"));  // no entry, no key
  ASSERT_TRUE(dialog.Choose(1123, "&Line\tCtrl+G"));
  EXPECT_EQ(dialog.commandText(), "Line");
  EXPECT_EQ(dialog.keyText(), "Ctrl+G");
  auto r = dialog.Change("Ctrl+F9");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->refusal);
  EXPECT_EQ(r->question, "Modify Line -> Ctrl+F9?");
  dialog.Apply(r->key);
  EXPECT_EQ(dialog.keyText(), "Ctrl+F9");
  const int index = FirstEntryOf(live, 1123);
  EXPECT_EQ(live[index].key, 'G');  // the live table waits for Validate
  EXPECT_EQ(dialog.Validate(live), std::vector<int>{index});
  EXPECT_EQ(live[index].key, kVkF9);
  EXPECT_EQ(live[index].flags, kKeyCtrl | kKeyChangedByUser);
  // Chosen again, the field shows the new key rather than the menu's old text.
  ASSERT_TRUE(dialog.Choose(1123, "&Line\tCtrl+G"));
  EXPECT_EQ(dialog.keyText(), "Ctrl+F9");
}

}  // namespace
}  // namespace vexal
