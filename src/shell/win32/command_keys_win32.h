// The live command-key table of the running program (with the bindings the user stored), the
// key texts of the menu items, and the keyboard customization dialog (12900).
#pragma once
#include <windows.h>

#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal {

// The table, built and given the stored "Accel%d" bindings on first use.
std::vector<CommandKeyEntry>& CommandKeys();
// Puts the key text of the command's first entry after the tab of its item in `menu`.
void SetMenuKeyText(HMENU menu, int command);
// The same for every command of the table that has a key.
void SetAllMenuKeyTexts(HMENU menu);
// Command 1248.
void ShowKeyCustomization(HWND owner);

}  // namespace vexal
