// Menu enabling by state.
#include "shell/commands/menu_state.h"

#include <initializer_list>

#include "base/resource_ids.h"
#include "shell/commands/command_keys.h"

namespace vexal {

namespace {
// The menu state is built as a list of rows that is only appended to: first a default for each
// table entry, then corrections from the context. A later row overrides an earlier one for the
// same command, so the order of the steps matters, and FindMenuItemState searches from the back to
// get the final word.
void Set(std::vector<MenuItemState>& out, std::initializer_list<int> commands, bool enabled) {
  for (int c : commands) out.push_back({c, enabled, false});
}
}  // namespace

std::vector<MenuItemState> ComputeMenuState(std::span<const CommandKeyEntry> table, const MenuContext& c) {
  std::vector<MenuItemState> out;
  out.reserve(table.size() + 64);
  if (!c.haveDocument || c.untitled) {
    for (const CommandKeyEntry& e : table) {
      // A zero command ends the table, even if the span goes on.
      if (e.command == 0) break;
      // 1276 starts disabled here and then follows c.project alone.
      out.push_back({e.command, MayRunWithoutDocument(e.command) && e.command != 1276, false});
    }
    Set(out, {1276, 1245, 1270, 1156}, c.project);
    // Saving an untitled document asks for a name: it stays possible.
    if (c.haveDocument) Set(out, {1103, 1104}, true);
  } else {
    for (const CommandKeyEntry& e : table) {
      if (e.command == 0) break;
      out.push_back({e.command, true, false});
    }
    // From here to the end of the branch, rows other than the one for 1182 only disable. A command
    // named by several conditions is therefore off as soon as one of them applies: 1270 needs a
    // project and no build in progress.
    if (!c.searchText) Set(out, {1135, 1136}, false);
    if (c.cSource) out.push_back({1182, true, c.hasCmsId});
    if (c.projectLinkExcluded) Set(out, {1271}, false);
    if (!c.cSource) Set(out, {1179}, false);
    if (!c.cSource || c.untitled) Set(out, {1183}, false);
    if (!c.modified) Set(out, {1151, 1103}, false);
    if (!c.selection) Set(out, {1111, 1112}, false);
    if (!c.redoable) Set(out, {IDM_EDIT_REDO}, false);
    if (!c.runtimeSave) Set(out, {1248, 1125, 1152}, false);
    if (!c.project) Set(out, {1250, 1231, 1198, 1271, 1267, 1245, 1222, 1230, 1192, 1270}, false);
    if (c.building) Set(out, {1192, 1267, 1270, 1271, 1295, 1290, 1268}, false);
    if (!c.project || !c.projectVersionFolder)
      Set(out, {1223, 1242, 1224, 1236, 1226, 1241, 1227, 1232, 1238, 1240, 1235, 1239}, false);
    if (!c.projectReleases) Set(out, {1237, 1234}, false);
    if (!c.project || !c.makeSettings) Set(out, {1156}, false);
  }
  // While debugging, no row is added here, so these commands keep whatever the steps above gave
  // them.
  if (!c.debugging) {
    if (c.resourceEditorActive) {
      Set(out, {1450, 1451, 1452}, true);
    } else {
      Set(out, {1450, 1451, 1452}, false);
      if (c.resourceEditorExists) Set(out, {1265}, false);
    }
  }
  return out;
}

// The pointer leads into the given vector and lasts only as long as that is neither changed nor
// destroyed.
const MenuItemState* FindMenuItemState(const std::vector<MenuItemState>& states, int command) {
  for (auto it = states.rbegin(); it != states.rend(); ++it)
    if (it->command == command) return &*it;
  return nullptr;
}

}  // namespace vexal
