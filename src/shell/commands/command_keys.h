// The command-key table: the key bindings of the commands, which commands may run without an
// open document, and the key texts shown in the menus. Its 148 entries stand in a fixed order
// (command_keys.md): a stored binding ("Accel%d") names an entry by its index, so the order
// never changes. The live table is AppSettings::commandKeys (the settings store restores the
// user's bindings into it); this file builds it, matches keys against it and names keys.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/key_codes.h"
#include "shell/settings/settings_records.h"

namespace vexal {

// The 148 classic entries come first; the keys a Windows user expects (Ctrl+Z, X, C, V and
// Redo's Ctrl+Y) follow them.
inline constexpr int kClassicCommandKeyCount = 148;
inline constexpr int kCommandKeyCount = 153;

struct DefaultCommandKey {
  std::uint16_t command;
  std::uint16_t key;
  std::uint16_t flags;            // CommandKeyFlags
  std::uint16_t withoutDocument;  // 1: the command may run with no document open
};

// The built-in table, in its fixed order.
std::span<const DefaultCommandKey> DefaultCommandKeys();
// The built-in table as the live table starts out.
std::vector<CommandKeyEntry> MakeCommandKeyTable();

// The modifier keys held down.
struct KeyState {
  bool ctrl = false, shift = false, alt = false;
};

// Whether an entry answers key k: each modifier it names must be down; an entry naming none
// wants all three up. Other pressed modifiers do not disqualify an entry that names one.
bool KeyMatches(const CommandKeyEntry& entry, int key, KeyState state);
// The command of the first matching entry; 0 for none. A function key held with modifiers
// prefers the entry naming exactly those modifiers. A built-in Ctrl letter of the added block
// gives way to a keyboard macro of the user's on that letter (`macros` may be null).
int FindKeyCommand(std::span<const CommandKeyEntry> table, int key, KeyState state,
                   const std::vector<MacroEntry>* macros = nullptr);
// Whether a keyboard macro plays on Ctrl with this letter.
bool MacroOnLetter(const std::vector<MacroEntry>& macros, char letter);
// While a debug session runs these keys belong to the debugger: F2 300, F7 330, F5 340,
// F8 350, F4 360, F9 670. 0 for another key.
int DebuggerKeyCommand(int key);
// Index of the first entry of a command; -1 when the table has none.
int FirstEntryOf(std::span<const CommandKeyEntry> table, int command);
// A command with no open document: commands outside the table always run; commands in it only
// when their first entry is marked to (1276 runs anyway, it checks for a project itself).
bool MayRunWithoutDocument(int command);
bool InCommandKeyTable(int command);

// "<nothing>" without key and flags; otherwise "Shift+", "Alt+", "Ctrl+" as flagged, then the
// character (flag 16) or the key's name.
std::string KeyText(const CommandKeyEntry& entry);
// The name of a key code: "F%d", the names of messages 291 to 306, "BkSp"; empty otherwise.
std::string KeyName(int key);
// A menu item's text with the key text of its entry after a tab (the old key text replaced);
// an entry without a key leaves the text without one.
std::string MenuTextWithKey(std::string_view itemText, const CommandKeyEntry* entry);
// The same with every key of the command: the first entry's, and before it the key of an entry
// of the added block ("Ctrl+Z, Alt+BkSp").
std::string MenuTextWithKeys(std::string_view itemText, std::span<const CommandKeyEntry> table, int command);

}  // namespace vexal
