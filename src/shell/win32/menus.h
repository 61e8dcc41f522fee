// The main menu's changing parts: enabling by state when a menu opens, the help text of the
// highlighted item, Alt with a letter no menu uses, the recent files, the user tools, the
// compile and execute entries and the debug menus.
#pragma once
#include <windows.h>

namespace vexal {

void OnInitMenu(HMENU menu);
void OnMenuSelect(WPARAM wp, LPARAM lp);
// The answer to WM_MENUCHAR: a command bound to Alt and the letter runs.
LRESULT OnMenuChar(WPARAM wp, LPARAM lp);
void RebuildRecentFiles();
void AppendUserTools();
void UpdateCompileEntries();
void InsertDebugMenus();
void RemoveDebugMenus();
// The "Modules" popup in the menu bar while the debug menus are in (null otherwise).
HMENU DebugModulesMenu();

}  // namespace vexal
