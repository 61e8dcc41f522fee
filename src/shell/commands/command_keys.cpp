// The command-key table's data, key matching and key texts.
#include "shell/commands/command_keys.h"

#include <algorithm>
#include <array>

#include "base/message_table.h"
#include "base/resource_ids.h"

namespace vexal {

namespace {

// Never reorder: the index of an entry is what a stored binding names (command_keys.md).
constexpr DefaultCommandKey kTable[] = {
    {1296, kVkF1, 0, 1},  // 0 F1
    {1273, kVkF2, 0, 0},  // 1 F2
    {1101, 0, kKeyCtrl, 1},  // 2 
    {1102, 0, kKeyCtrl, 1},  // 3 
    {1103, 'S', kKeyCtrl|kKeyCharacter, 0},  // 4 Ctrl+S
    {1104, 0, kKeyCtrl, 0},  // 5 
    {1105, 0, kKeyCtrl, 0},  // 6 
    {1106, 'X', kKeyAlt|kKeyCharacter, 1},  // 7 Alt+X
    {1108, 0, kKeyCtrl, 0},  // 8 
    {1109, 0, kKeyCtrl, 0},  // 9 
    {1110, kVkBack, kKeyAlt|kKeyCharacter, 0},  // 10 Alt+BkSp
    {1111, kVkDelete, kKeyShift, 0},  // 11 Shift+Del
    {1112, kVkInsert, kKeyCtrl, 0},  // 12 Ctrl+Ins
    {1113, kVkInsert, kKeyShift, 0},  // 13 Shift+Ins
    {1115, kVkDown, kKeyShift, 0},  // 14 Shift+DnArrow
    {1129, 0, kKeyCtrl, 0},  // 15 
    {1114, 0, 0, 0},  // 16 
    {1117, 0, 0, 0},  // 17 
    {1119, 0, 0, 1},  // 18 
    {1120, 0, 0, 0},  // 19 
    {1124, 0, 0, 1},  // 20 
    {1125, 0, 0, 1},  // 21 
    {1126, 0, 0, 0},  // 22 
    {1127, 0, 0, 1},  // 23 
    {1128, 0, 0, 1},  // 24 
    {1130, 0, 0, 0},  // 25 
    {1131, 0, 0, 0},  // 26 
    {1132, 0, 0, 0},  // 27 
    {1133, 0, 0, 0},  // 28 
    {1135, 0, 0, 0},  // 29 
    {1138, 0, 0, 0},  // 30 
    {1139, 0, 0, 0},  // 31 
    {1145, 0, 0, 0},  // 32 
    {1147, 0, 0, 0},  // 33 
    {1148, 0, 0, 0},  // 34 
    {1149, 0, 0, 0},  // 35 
    {1150, 0, 0, 1},  // 36 
    {1151, 0, 0, 0},  // 37 
    {1152, 0, 0, 1},  // 38 
    {1157, 0, 0, 1},  // 39 
    {1159, 0, 0, 1},  // 40 
    {1160, 0, 0, 1},  // 41 
    {1161, 0, 0, 1},  // 42 
    {1162, 0, 0, 0},  // 43 
    {1167, 0, 0, 0},  // 44 
    {1169, 0, 0, 0},  // 45 
    {1170, 0, 0, 0},  // 46 
    {1173, 0, 0, 0},  // 47 
    {1174, 0, 0, 0},  // 48 
    {1176, 0, 0, 0},  // 49 
    {1177, 0, 0, 0},  // 50 
    {1178, 0, 0, 0},  // 51 
    {1179, 0, 0, 0},  // 52 
    {1180, 0, 0, 0},  // 53 
    {1181, 0, 0, 0},  // 54 
    {1182, 0, 0, 0},  // 55 
    {1183, 0, 0, 0},  // 56 
    {1184, 0, 0, 0},  // 57 
    {1185, 0, 0, 0},  // 58 
    {1187, 0, 0, 0},  // 59 
    {1189, 0, 0, 0},  // 60 
    {1190, 0, 0, 0},  // 61 
    {1191, kVkF11, kKeyCtrl, 0},  // 62 Ctrl+F11
    {1116, kVkF11, 0, 0},  // 63 F11
    {1118, kVkEsc, kKeyShift, 0},  // 64 Shift+Esc
    {1121, kVkHome, kKeyCtrl, 0},  // 65 Ctrl+Home
    {1122, kVkEnd, kKeyCtrl, 0},  // 66 Ctrl+End
    {1168, kVkF12, 0, 0},  // 67 F12
    {1175, kVkF12, kKeyAlt, 0},  // 68 Alt+F12
    {1123, 'G', kKeyCtrl|kKeyCharacter, 0},  // 69 Ctrl+G
    {1137, kVkF3, kKeyAlt, 0},  // 70 Alt+F3
    {1136, kVkF3, kKeyCtrl, 0},  // 71 Ctrl+F3
    {1135, kVkF3, 0, 0},  // 72 F3
    {1191, 0, 0, 0},  // 73 
    {1192, 0, 0, 0},  // 74 
    {1193, 0, 0, 0},  // 75 
    {1194, 0, 0, 0},  // 76 
    {1195, 0, 0, 0},  // 77 
    {1198, 0, 0, 1},  // 78 
    {1200, 0, 0, 1},  // 79 
    {1201, 0, 0, 0},  // 80 
    {1203, 0, 0, 0},  // 81 
    {1205, 0, 0, 0},  // 82 
    {1206, 0, 0, 0},  // 83 
    {1213, 0, 0, 0},  // 84 
    {1218, 0, 0, 0},  // 85 
    {1219, 0, 0, 0},  // 86 
    {1220, 0, 0, 0},  // 87 
    {1221, 0, 0, 0},  // 88 
    {1222, 0, 0, 0},  // 89 
    {1223, 0, 0, 0},  // 90 
    {1224, 0, 0, 0},  // 91 
    {1225, 0, 0, 1},  // 92 
    {1226, 0, 0, 0},  // 93 
    {1227, 0, 0, 0},  // 94 
    {1229, 0, 0, 1},  // 95 
    {1230, 0, 0, 0},  // 96 
    {1231, 0, 0, 1},  // 97 
    {1232, 0, 0, 0},  // 98 
    {1233, 0, 0, 0},  // 99 
    {1234, 0, 0, 0},  // 100 
    {1235, 0, 0, 0},  // 101 
    {1236, 0, 0, 0},  // 102 
    {1237, 0, 0, 0},  // 103 
    {1238, 0, 0, 0},  // 104 
    {1239, 0, 0, 0},  // 105 
    {1240, 0, 0, 0},  // 106 
    {1241, 0, 0, 0},  // 107 
    {1242, 0, 0, 0},  // 108 
    {1243, 0, 0, 0},  // 109 
    {1244, 0, 0, 0},  // 110 
    {1246, 0, 0, 1},  // 111 
    {1247, 0, 0, 0},  // 112 
    {1248, 0, 0, 1},  // 113 
    {1250, 0, 0, 0},  // 114 
    {1254, 0, 0, 0},  // 115 
    {1262, 0, 0, 0},  // 116 
    {1264, 0, 0, 0},  // 117 
    {1266, 0, 0, 0},  // 118 
    {1267, 0, 0, 0},  // 119 
    {1271, 0, 0, 0},  // 120 
    {1276, 0, 0, 0},  // 121 
    {1290, 0, 0, 0},  // 122 
    {1295, kVkF5, kKeyCtrl, 0},  // 123 Ctrl+F5
    {1268, kVkF5, 0, 0},  // 124 F5
    {1142, kVkF7, 0, 0},  // 125 F7
    {1143, kVkF7, kKeyCtrl, 0},  // 126 Ctrl+F7
    {1144, kVkF7, kKeyCtrl|kKeyShift, 0},  // 127 Shift+Ctrl+F7
    {1153, kVkUp, kKeyShift, 0},  // 128 Shift+UpArrow
    {1165, kVkRight, kKeyCtrl|kKeyShift, 0},  // 129 Shift+Ctrl+R.Arrow
    {1272, kVkLeft, kKeyCtrl|kKeyShift, 0},  // 130 Shift+Ctrl+L.Arrow
    {1154, kVkRight, kKeyShift, 0},  // 131 Shift+R.Arrow
    {1155, kVkLeft, kKeyShift, 0},  // 132 Shift+L.Arrow
    {1156, kVkF9, 0, 1},  // 133 F9
    {1158, kVkF8, 0, 0},  // 134 F8
    {1163, kVkRight, kKeyCtrl, 0},  // 135 Ctrl+R.Arrow
    {1164, kVkLeft, kKeyCtrl, 0},  // 136 Ctrl+L.Arrow
    {1166, kVkDown, kKeyShift, 0},  // 137 Shift+DnArrow
    {1106, kVkF4, kKeyAlt, 1},  // 138 Alt+F4
    {1171, kVkHome, kKeyCtrl|kKeyShift, 0},  // 139 Shift+Ctrl+Home
    {1172, kVkEnd, kKeyCtrl|kKeyShift, 0},  // 140 Shift+Ctrl+End
    {1188, kVkEnd, kKeyShift, 0},  // 141 Shift+End
    {1199, kVkHome, kKeyShift, 0},  // 142 Shift+Home
    {1204, kVkF8, kKeyCtrl, 0},  // 143 Ctrl+F8
    {1207, kVkRight, kKeyCtrl, 0},  // 144 Ctrl+R.Arrow
    {1208, kVkLeft, kKeyCtrl, 0},  // 145 Ctrl+L.Arrow
    {1211, kVkPageUp, kKeyShift, 0},  // 146 Shift+PgUp
    {1212, kVkPageDown, kKeyShift, 0},  // 147 Shift+PgDn
    // The keys a Windows user expects, after the classic entries so that every stored index
    // keeps naming the entry it named.
    {1110, 'Z', kKeyCtrl|kKeyCharacter, 0},  // 148 Ctrl+Z
    {1111, 'X', kKeyCtrl|kKeyCharacter, 0},  // 149 Ctrl+X
    {1112, 'C', kKeyCtrl|kKeyCharacter, 0},  // 150 Ctrl+C
    {1113, 'V', kKeyCtrl|kKeyCharacter, 0},  // 151 Ctrl+V
    {IDM_EDIT_REDO, 'Y', kKeyCtrl|kKeyCharacter, 0},  // 152 Ctrl+Y
};
// Catches a forgotten count when entries are added, but not a changed order.
static_assert(std::size(kTable) == kCommandKeyCount);

// Relies on the codes of F1 to F24 being consecutive, as KeyName does.
bool IsFunctionKey(int key) { return key >= kVkF1 && key <= kVkF24; }

// Compares each modifier both ways, so an extra one held down fails as well. KeyMatches is looser:
// with Shift+Ctrl held it accepts the Ctrl+F7 entry, and this function rejects it.
bool ExactModifiers(const CommandKeyEntry& e, KeyState s) {
  const int mods = e.flags & (kKeyCtrl | kKeyAlt | kKeyShift);
  return ((mods & kKeyCtrl) != 0) == s.ctrl && ((mods & kKeyShift) != 0) == s.shift && ((mods & kKeyAlt) != 0) == s.alt;
}

// A built-in entry of the added block gives way to a keyboard macro on its Ctrl letter.
bool YieldsToMacro(std::size_t index, const CommandKeyEntry& e, const std::vector<MacroEntry>* macros) {
  // The index tells the added block from the classic entries, so the table passed in must keep the
  // built-in order. A binding the user has changed does not give way, and without a macro list
  // nothing does.
  if (!macros || index < static_cast<std::size_t>(kClassicCommandKeyCount) || (e.flags & kKeyChangedByUser)) return false;
  if (!(e.flags & kKeyCharacter) || !(e.flags & kKeyCtrl)) return false;
  return MacroOnLetter(*macros, static_cast<char>(e.key));
}

}  // namespace

// A view of static data, valid as long as the program runs.
std::span<const DefaultCommandKey> DefaultCommandKeys() { return kTable; }

std::vector<CommandKeyEntry> MakeCommandKeyTable() {
  std::vector<CommandKeyEntry> table;
  table.reserve(kCommandKeyCount);
  // The two records order their fields differently: the live entry takes the key first, the
  // built-in one the command. The document mark is not copied, which is why MayRunWithoutDocument
  // reads the built-in table. Entries are copied one for one, so an index names the same entry in
  // both.
  for (const DefaultCommandKey& d : kTable) table.push_back({d.key, d.command, d.flags});
  return table;
}

bool KeyMatches(const CommandKeyEntry& e, int key, KeyState s) {
  // Key 0 marks an entry without a key; it must not match even when the key asked for is 0.
  if (e.key == 0 || e.key != key) return false;
  // The mask leaves out the character and changed-by-user flags, which say nothing about the keys
  // held down.
  const int mods = e.flags & (kKeyCtrl | kKeyAlt | kKeyShift);
  // This is why plain F7 does not answer Ctrl+F7, whereas an entry that names Ctrl still answers
  // when Shift is held too.
  if (mods == 0) return !s.ctrl && !s.shift && !s.alt;
  if ((mods & kKeyCtrl) && !s.ctrl) return false;
  if ((mods & kKeyShift) && !s.shift) return false;
  if ((mods & kKeyAlt) && !s.alt) return false;
  return true;
}

// Walks the table in order, and for keys other than function keys the first match wins. In the
// built-in table Ctrl+Right stands at 135 (1163) and at 144 (1207), so 1163 is returned.
// Shift+Ctrl+Right gives 1165, because entry 129 stands before the looser Shift+Right at 131. The
// order therefore decides the result as well as the meaning of stored indexes.
int FindKeyCommand(std::span<const CommandKeyEntry> table, int key, KeyState state,
                   const std::vector<MacroEntry>* macros) {
  int first = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CommandKeyEntry& e = table[i];
    // An entry with command 0 ends the search; nothing after it is looked at.
    if (e.command == 0) break;
    // An entry that gives way is passed over and the search goes on. With a macro on Z, the
    // built-in table has no other entry for Ctrl+Z, so the result is 0.
    if (!KeyMatches(e, key, state) || YieldsToMacro(i, e, macros)) continue;
    // A function key held with modifiers runs the entry naming exactly those modifiers when
    // one exists (Shift+Ctrl+F7 is Goto next, not the Ctrl+F7 entry before it).
    if (!IsFunctionKey(key) || ExactModifiers(e, state)) return e.command;
    // Only the earliest loose match is kept as the fallback. Shift+Ctrl+F5 has no entry of its own
    // in the built-in table: entry 123 (Ctrl+F5) is remembered, plain F5 does not match, and 1295
    // is returned after the loop. Zero can stand for "none yet" because command 0 has already
    // ended the loop.
    if (!first) first = e.command;
  }
  return first;
}

bool MacroOnLetter(const std::vector<MacroEntry>& macros, char letter) {
  // Setting bit 0x20 turns an ASCII capital into its small letter ("Z", 0x5A, becomes "z", 0x7A),
  // so the case of the letter and of the macro's code does not matter. Only the first character of
  // the code is compared, and a macro with an empty text does not count.
  const char lower = static_cast<char>(letter | 0x20);
  return std::any_of(macros.begin(), macros.end(), [&](const MacroEntry& m) {
    return !m.code.empty() && (m.code[0] | 0x20) == lower && !m.text.empty();
  });
}

// Takes no modifier state: F5 and Ctrl+F5 give the same answer unless the caller tells them apart.
int DebuggerKeyCommand(int key) {
  switch (key) {
    case kVkF2: return 300;
    case kVkF7: return 330;
    case kVkF5: return 340;
    case kVkF8: return 350;
    case kVkF4: return 360;
    case kVkF9: return 670;
    default: return 0;
  }
}

// A command may have several entries: 1106 stands at 7 (Alt+X) and at 138 (Alt+F4), and the answer
// is 7.
int FirstEntryOf(std::span<const CommandKeyEntry> table, int command) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].command == command) return static_cast<int>(i);
  return -1;
}

bool InCommandKeyTable(int command) {
  // Looks at the built-in table, so the user's own bindings do not change the answer.
  return std::any_of(std::begin(kTable), std::end(kTable), [&](const DefaultCommandKey& d) { return d.command == command; });
}

bool MayRunWithoutDocument(int command) {
  // Must come before the loop: entry 121 for this command is not marked, so the loop would answer
  // false.
  if (command == 1276) return true;
  // The loop returns at the first entry of the command, so a different mark on a later entry of
  // the same command would have no effect. For example, 1296 may run and 1273 may not.
  for (const DefaultCommandKey& d : kTable)
    if (d.command == command) return d.withoutDocument != 0;
  return true;
}

std::string KeyName(int key) {
  if (key >= kVkF1 && key <= kVkF24) return "F" + std::to_string(key - kVkF1 + 1);
  if (key == kVkBack) return "BkSp";
  // The position in the code list is also the offset of the message: the third code takes message
  // kKeyNameFirst + 2. The list and the messages must therefore keep the same order.
  for (std::size_t i = 0; i < kKeyNameCodes.size(); ++i)
    if (kKeyNameCodes[i] == key) return GetMessageText(msg::kKeyNameFirst + static_cast<int>(i));
  return {};
}

std::string KeyText(const CommandKeyEntry& e) {
  // The user mark is not part of the key, so an entry whose key the user has removed still counts
  // as having none.
  const int flags = e.flags & ~kKeyChangedByUser;
  if (e.key == 0 && (flags & (kKeyCtrl | kKeyAlt | kKeyShift | kKeyCharacter)) == 0) return GetMessageText(msg::kNoKey);
  std::string text;
  // The prefixes have a fixed order whatever the flags are, so Ctrl and Shift on F7 read
  // "Shift+Ctrl+F7". MenuTextWithKeys compares these texts to find duplicates.
  if (flags & kKeyShift) text += GetMessageText(msg::kKeyNameShift) + "+";
  if (flags & kKeyAlt) text += "Alt+";
  if (flags & kKeyCtrl) text += "Ctrl+";
  // Modifiers alone are no binding. Built-in entry 2 has Ctrl but no key, so the prefix built so
  // far is dropped.
  if (e.key == 0) return GetMessageText(msg::kNoKey);
  // A character shows as itself; a control character (Backspace) by its key's name.
  if ((flags & kKeyCharacter) && e.key >= 32 && e.key < 256) return text + static_cast<char>(e.key);
  // The name is asked for first, because a key code in the printable range can belong to a named
  // key. Only a nameless code from 32 to 126 is shown as its character; any other leaves just the
  // prefixes.
  std::string name = KeyName(e.key);
  if (name.empty() && e.key >= 32 && e.key < 127) name = std::string(1, static_cast<char>(e.key));
  return text + name;
}

std::string MenuTextWithKey(std::string_view itemText, const CommandKeyEntry* entry) {
  // Without a tab, find gives npos and the whole text is kept; "&Save\tCtrl+S" is cut to "&Save".
  // Cutting first lets a text that already shows a key be passed in again.
  std::string text(itemText.substr(0, itemText.find('\t')));
  if (entry && entry->key != 0) text += "\t" + KeyText(*entry);
  return text;
}

std::string MenuTextWithKeys(std::string_view itemText, std::span<const CommandKeyEntry> table, int command) {
  std::vector<std::string> keys;
  // Skips entries without a key and texts already listed. The second test matters when the first
  // entry of a command lies in the added block, since both steps below then find it.
  auto add = [&](const CommandKeyEntry& e) {
    if (e.key == 0) return;
    std::string key = KeyText(e);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  };
  // The added block comes first. For 1111 this adds Ctrl+X from entry 149, and the next step adds
  // Shift+Del from entry 11. A table of no more than 148 entries skips the loop.
  for (std::size_t i = kClassicCommandKeyCount; i < table.size(); ++i)
    if (table[i].command == command) add(table[i]);
  // Of the classic entries only the first is shown: 1106 lists Alt+X, but not the Alt+F4 of entry
  // 138.
  if (const int first = FirstEntryOf(table, command); first >= 0) add(table[static_cast<std::size_t>(first)]);
  std::string text(itemText.substr(0, itemText.find('\t')));
  // The tab goes before the first key only, so a command without keys gets no tab at all.
  for (std::size_t i = 0; i < keys.size(); ++i) text += (i == 0 ? "\t" : ", ") + keys[i];
  return text;
}

}  // namespace vexal
