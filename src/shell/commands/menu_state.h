// Which menu items are enabled, grayed or checked when a menu opens, from the state of the
// program. The Win32 layer applies the answer to the menu bar.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal {

struct MenuContext {
  bool haveDocument = false;       // a current document in a window
  bool untitled = false;           // the current document is "untitled"
  bool modified = false;
  bool cSource = false;
  bool hasCmsId = false;           // the document holds the identification line
  bool selection = false;
  bool redoable = false;           // an undo of this window can be redone
  bool searchText = false;         // a search text exists
  bool runtimeSave = false;        // the run-time save switch
  bool project = false;
  bool projectLinkExcluded = false;  // project flags bit value 1024
  bool projectVersionFolder = false;
  bool projectReleases = false;
  bool makeSettings = false;
  bool building = false;
  bool debugging = false;
  bool resourceEditorActive = false;   // its window is the active document window
  bool resourceEditorExists = false;
};

struct MenuItemState {
  int command = 0;
  bool enabled = true;
  bool checked = false;
  bool operator==(const MenuItemState&) const = default;
};

// The state of every command of the table and of the commands adjusted by name, in the order
// they are to be applied (a later row for the same command wins).
std::vector<MenuItemState> ComputeMenuState(std::span<const CommandKeyEntry> table, const MenuContext& context);
// The final state of one command in such a list; nothing when the list does not name it.
const MenuItemState* FindMenuItemState(const std::vector<MenuItemState>& states, int command);

}  // namespace vexal
