// Menu enabling by state: with and without a document, project and selection.
#include <gtest/gtest.h>

#include "shell/commands/command_keys.h"
#include "shell/commands/menu_state.h"

namespace vexal {
namespace {

// Each test builds a command table and a MenuContext, computes the states from the pair, and asks
// about single command numbers. A state list is a snapshot, so the tests call ComputeMenuState
// again after changing a context flag. This helper answers false both for a disabled command and
// for one with no entry; the later EXPECT_TRUE on the same number shows that the entry exists.
bool Enabled(const std::vector<MenuItemState>& s, int command) {
  const MenuItemState* m = FindMenuItemState(s, command);
  return m && m->enabled;
}

TEST(MenuState, WithoutADocumentOnlyWhatMayRun) {
  auto table = MakeCommandKeyTable();
  MenuContext c;
  auto s = ComputeMenuState(table, c);
  EXPECT_TRUE(Enabled(s, 1101));
  EXPECT_FALSE(Enabled(s, 1123));
  EXPECT_FALSE(Enabled(s, 1156));  // make wants a project
  c.project = true;
  s = ComputeMenuState(table, c);
  EXPECT_TRUE(Enabled(s, 1156));
  EXPECT_TRUE(Enabled(s, 1276));
}

TEST(MenuState, WithADocumentByItsState) {
  auto table = MakeCommandKeyTable();
  MenuContext c;
  c.haveDocument = true;
  c.cSource = true;
  c.hasCmsId = true;
  auto s = ComputeMenuState(table, c);
  EXPECT_TRUE(Enabled(s, 1123));
  EXPECT_FALSE(Enabled(s, 1111));  // no selection
  EXPECT_FALSE(Enabled(s, 1103));  // not modified
  EXPECT_FALSE(Enabled(s, 1135));  // no search text
  EXPECT_TRUE(FindMenuItemState(s, 1182)->checked);
  c.selection = c.modified = c.searchText = true;
  s = ComputeMenuState(table, c);
  EXPECT_TRUE(Enabled(s, 1111));
  EXPECT_TRUE(Enabled(s, 1103));
  EXPECT_TRUE(Enabled(s, 1135));
  // Only resourceEditorActive changes between this check and the next one, so that flag alone
  // turns 1450 on.
  EXPECT_FALSE(Enabled(s, 1450));
  c.resourceEditorActive = true;
  s = ComputeMenuState(table, c);
  EXPECT_TRUE(Enabled(s, 1450));
}

}  // namespace
}  // namespace vexal
