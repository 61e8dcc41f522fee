// The logic of the keyboard customization dialog: it works on a copy of the command-key
// table, reads a typed key text, refuses the keys that Windows or the user tools hold, and
// gives the changed entries back when the user validates.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal {

// A key text as typed, read: "Ctrl", "Alt" and "Shift" (any case) for the modifiers, a key
// name, "F" and one or two digits, or with a modifier any one character.
struct ParsedKey {
  int key = 0;
  int flags = 0;  // CommandKeyFlags
};
std::optional<ParsedKey> ParseKeyText(std::string_view typed);

// Why a key cannot be given to a command; nothing when it can.
std::optional<std::string> KeyRefusal(const ParsedKey& key, std::string_view typed);

// The command's menu text for the dialog: without "&" and the key text, at most 47 characters.
std::string CommandTextForDialog(std::string_view menuText);

class KeyCustomization {
 public:
  explicit KeyCustomization(std::vector<CommandKeyEntry> table) : table_(std::move(table)) {}

  // Chooses a command; false when it has no entry (it cannot get a key). `menuKeyText` is the
  // text after the tab of its menu item. keyText() is then what the key field shows.
  bool Choose(int command, std::string_view menuText);
  int chosenIndex() const { return chosen_; }
  const std::string& commandText() const { return commandText_; }
  const std::string& keyText() const { return keyText_; }

  struct ChangeRequest {
    std::optional<std::string> refusal;  // shown as an error; the binding stays
    ParsedKey key;
    std::string question;                // "Modify %s -> %s?"
  };
  // Reads the key field for the chosen command.
  std::optional<ChangeRequest> Change(std::string_view typed) const;
  // Stores an accepted change in the copy (marked as changed by the user).
  void Apply(const ParsedKey& key);

  const std::vector<CommandKeyEntry>& table() const { return table_; }
  // Copies the entries changed in the dialog into `live`; the indexes copied.
  std::vector<int> Validate(std::vector<CommandKeyEntry>& live) const;

 private:
  std::vector<CommandKeyEntry> table_;
  std::vector<bool> changedHere_ = std::vector<bool>(table_.size(), false);
  int chosen_ = -1;
  std::string commandText_, keyText_;
};

}  // namespace vexal
