// Reading typed key texts and the working copy of the customization dialog.
#include "shell/commands/key_customization.h"

#include <cctype>

#include "shell/commands/command_keys.h"
#include "base/message_table.h"

namespace vexal {

namespace {

// Typed key texts become key codes with modifier flags, and a chosen command's binding is changed
// in a private copy of the table. The expected order is Choose, then Change, which only reads and
// proposes, then Apply once the user agrees, and at the end Validate, which writes to the live
// table. chosen_ links these steps: while it is -1, Change and Apply do nothing.
constexpr std::size_t kKeyFieldLimit = 69;
constexpr std::size_t kCommandTextLimit = 47;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Blanks out every occurrence of `word`; true when there was one.
bool Blank(std::string& text, const std::string& word) {
  bool found = false;
  // An empty word is left out because find would match it at the same place forever.
  for (std::size_t at = text.find(word); !word.empty() && at != std::string::npos; at = text.find(word, at)) {
    text.replace(at, word.size(), std::string(word.size(), ' '));
    found = true;
  }
  return found;
}

}  // namespace

std::optional<ParsedKey> ParseKeyText(std::string_view typed) {
  std::string text = Upper(typed.substr(0, kKeyFieldLimit));
  ParsedKey parsed;
  // Modifiers are blanked before the key is looked for, so their letters cannot be taken for a
  // key. Blanks of equal length also keep the remaining parts apart.
  if (Blank(text, "CTRL")) parsed.flags |= kKeyCtrl;
  if (Blank(text, "ALT")) parsed.flags |= kKeyAlt;
  if (Blank(text, Upper(GetMessageText(msg::kKeyNameShift)))) parsed.flags |= kKeyShift;
  // The key names, longest first so that no name is found inside a longer one.
  int bestKey = 0;
  std::size_t bestLength = 0;
  for (int code : kKeyNameCodes) {
    const std::string name = Upper(KeyName(code));
    if (!name.empty() && name.size() > bestLength && text.find(name) != std::string::npos) {
      bestKey = code;
      bestLength = name.size();
    }
  }
  // This spelling is accepted besides the names from KeyName and overrides a name found above.
  if (text.find("BKSP") != std::string::npos) {
    bestKey = kVkBack;
    bestLength = 4;
  }
  if (bestKey != 0) {
    parsed.key = bestKey;
    return parsed;
  }
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != 'F' || !std::isdigit(static_cast<unsigned char>(text[i + 1]))) continue;
    // The F must not continue a word or number. "CTRL+F12" passes because a plus stands before it,
    // and gives n = 12 and the key kVkF1 + 11.
    if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) continue;
    int n = text[i + 1] - '0';
    if (i + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 2]))) n = n * 10 + (text[i + 2] - '0');
    // A number outside 1 to 24 refuses the whole text instead of falling through to the single
    // character reading.
    if (n < 1 || n > 24) return std::nullopt;
    parsed.key = kVkF1 + n - 1;
    return parsed;
  }
  // A lone character without a modifier is refused.
  if (parsed.flags == 0) return std::nullopt;
  for (char c : text) {
    // Blanks and plus signs are separators here, so "Ctrl+k" yields 'K', upper-cased with the rest
    // of the text.
    if (c == ' ' || c == '+') continue;
    parsed.key = static_cast<unsigned char>(c);
    parsed.flags |= kKeyCharacter;
    return parsed;
  }
  return std::nullopt;
}

std::optional<std::string> KeyRefusal(const ParsedKey& k, std::string_view typed) {
  const int mods = k.flags & (kKeyCtrl | kKeyAlt | kKeyShift);
  const std::string shown(typed);
  // F10 is refused with or without modifiers. Shift+F10 also fits the next test, but this one
  // comes first and decides the message.
  if ((k.key == kVkF4 && (mods & (kKeyCtrl | kKeyAlt))) || (k.key == kVkF6 && (mods & kKeyCtrl)) || k.key == kVkF10)
    return FormatMessageText(msg::kKeyUsedByWindows, shown);
  if ((mods & kKeyShift) && k.key >= kVkF1 && k.key <= kVkF12) return FormatMessageText(msg::kKeyReservedForUtilities, shown);
  return std::nullopt;
}

// "&Open...\tCtrl+O" becomes "Open...". The length is cut after the "&" signs are gone, so they do
// not use up room.
std::string CommandTextForDialog(std::string_view menuText) {
  std::string text;
  for (char c : menuText.substr(0, menuText.find('\t')))
    if (c != '&') text += c;
  if (text.size() > kCommandTextLimit) text.resize(kCommandTextLimit);
  return text;
}

bool KeyCustomization::Choose(int command, std::string_view menuText) {
  const int index = FirstEntryOf(table_, command);
  if (index < 0) {
    chosen_ = -1;
    return false;
  }
  chosen_ = index;
  commandText_ = CommandTextForDialog(menuText);
  // Once Apply has changed an entry, the table is the source of the key text, whatever key the
  // menu text carries.
  if (changedHere_[static_cast<std::size_t>(index)]) {
    keyText_ = KeyText(table_[static_cast<std::size_t>(index)]);
  } else {
    const std::size_t tab = menuText.find('\t');
    keyText_ = tab == std::string_view::npos ? std::string() : std::string(menuText.substr(tab + 1));
  }
  return true;
}

std::optional<KeyCustomization::ChangeRequest> KeyCustomization::Change(std::string_view typed) const {
  if (chosen_ < 0) return std::nullopt;
  std::optional<ParsedKey> key = ParseKeyText(typed);
  if (!key) return std::nullopt;
  ChangeRequest request;
  request.key = *key;
  request.refusal = KeyRefusal(*key, typed);
  // The question is filled only when there is no refusal, so the caller must look at the refusal
  // first.
  if (!request.refusal)
    request.question = FormatMessageText(msg::kModifyKey, commandText_, KeyText({key->key, 0, key->flags}));
  return request;
}

void KeyCustomization::Apply(const ParsedKey& key) {
  if (chosen_ < 0) return;
  CommandKeyEntry& e = table_[static_cast<std::size_t>(chosen_)];
  e.key = key.key;
  // The flags are replaced, not merged, so modifiers of the old binding do not survive.
  e.flags = key.flags | kKeyChangedByUser;
  changedHere_[static_cast<std::size_t>(chosen_)] = true;
  keyText_ = KeyText(e);
}

std::vector<int> KeyCustomization::Validate(std::vector<CommandKeyEntry>& live) const {
  std::vector<int> copied;
  for (std::size_t i = 0; i < table_.size() && i < live.size(); ++i) {
    // Entries are matched by index, so both tables must have the same order. A table may arrive
    // with entries already marked as changed; the comparison keeps those out of the result unless
    // they differ from the live ones.
    if (!(table_[i].flags & kKeyChangedByUser) || table_[i] == live[i]) continue;
    live[i] = table_[i];
    copied.push_back(static_cast<int>(i));
  }
  return copied;
}

}  // namespace vexal
