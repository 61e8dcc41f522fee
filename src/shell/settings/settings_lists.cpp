// Reading and writing the root key's lists.
#include "shell/settings/settings_lists.h"

#include <algorithm>

#include "shell/settings/settings_codecs.h"

namespace vexal {

// Moves the lists between vectors and numbered values of the session's current key, which the
// caller must have opened first. A writer stores the element count, then the elements numbered
// from 1, and gives up at the first refused write. A reader takes the count through StoredCount,
// where a missing one is 0 and 9999 becomes 4096 under the default limit, and treats it as an
// upper bound, since elements that fail their checks are left out. Values numbered beyond the
// count, such as those of a longer list saved earlier, are not looked at.
int StoredCount(SettingsSession& session, const std::string& name, int limit) {
  return std::clamp<std::int32_t>(session.ReadSettingInt(name, 0), 0, limit);
}

// The fields must already be within their limits, since ReadUtilities drops a tool with, say, a
// 12-character nickname. A refused write has shown its error box by the time this returns false.
bool WriteUtilities(SettingsSession& s, const std::vector<UtilityEntry>& tools) {
  if (!s.WriteSettingInt("NumberOfUtilities", static_cast<std::int32_t>(tools.size()))) return false;
  for (int i = 1; i <= static_cast<int>(tools.size()); ++i) {
    const UtilityEntry& t = tools[i - 1];
    if (!s.WriteSettingString(ValueName("Util%dNickname", i), t.nickname) || !s.WriteSettingString(ValueName("Util%dProgname", i), t.program) ||
        !s.WriteSettingString(ValueName("Util%dProgArgs", i), t.arguments) || !s.WriteSettingString(ValueName("Util%dStartDir", i), t.startDir) ||
        !s.WriteSettingInt(ValueName("Util%dID", i), t.id))
      return false;
  }
  return true;
}

// A missing value ends the list, while a complete but unusable tool is passed over: with five
// tools stored and the second one bad, the result holds four, in stored order.
std::vector<UtilityEntry> ReadUtilities(SettingsSession& s) {
  std::vector<UtilityEntry> tools;
  int count = StoredCount(s, "NumberOfUtilities", kMaxUtilities);
  for (int i = 1; i <= count; ++i) {
    auto nickname = s.ReadSettingString(ValueName("Util%dNickname", i));
    auto program = s.ReadSettingString(ValueName("Util%dProgname", i));
    auto arguments = s.ReadSettingString(ValueName("Util%dProgArgs", i));
    auto startDir = s.ReadSettingString(ValueName("Util%dStartDir", i));
    // The id is read as text so that a missing one can be told from a stored number;
    // ReadSettingInt would hide the difference behind its fallback.
    auto id = s.ReadSettingString(ValueName("Util%dID", i), 64);
    if (!nickname || !program || !arguments || !startDir || !id) break;
    std::int32_t command = ParseSettingInt(*id);
    // A tool that does not fit its fields, or whose id is not a tool command, is skipped:
    // cutting a program path or running another command would do something else.
    if (nickname->size() > kUtilityNicknameLimit || program->size() > kUtilityTextLimit ||
        arguments->size() > kUtilityTextLimit || startDir->size() > kUtilityTextLimit ||
        command < kFirstUtilityCommand || command > kLastUtilityCommand)
      continue;
    // A menu command belongs to one tool: if two entries carry 1300, the first stays and the later
    // one is dropped.
    bool duplicate = std::any_of(tools.begin(), tools.end(), [&](const UtilityEntry& t) { return t.id == command; });
    if (duplicate) continue;
    // The narrowing cast loses nothing, because the range test above lets through only 1300 to
    // 1312.
    tools.push_back({*nickname, *program, *arguments, *startDir, static_cast<std::uint16_t>(command)});
  }
  return tools;
}

bool WriteLanguages(SettingsSession& s, const std::vector<LanguageSettings>& languages) {
  if (!s.WriteSettingInt("Languages", static_cast<std::int32_t>(languages.size()))) return false;
  for (int i = 1; i <= static_cast<int>(languages.size()); ++i) {
    const LanguageSettings& l = languages[i - 1];
    if (!s.WriteSettingString(ValueName("Language%d", i), l.name) || !s.WriteSettingString(ValueName("Language%dExtension", i), l.extensions) ||
        !s.WriteSettingString(ValueName("Language%dStartFunction", i), l.startFunction) ||
        !s.WriteSettingString(ValueName("Language%dEndFunction", i), l.endFunction) ||
        !s.WriteSettingString(ValueName("Language%dCommentChar", i), l.commentChars) ||
        !s.WriteSettingString(ValueName("Language%dStringChars", i), l.stringChars))
      return false;
    if (!l.icon.empty() && !s.WriteSettingString(ValueName("Language%dIcon", i), l.icon)) return false;
    // The keyword count is of words, not groups; ReadLanguages derives from it how many group
    // values to ask for.
    if (!s.WriteSettingInt(ValueName("Language%dFlags", i), l.flags) || !s.WriteSettingInt(ValueName("Language%dCode", i), l.code) ||
        !s.WriteSettingInt(ValueName("Language%dKeywordCount", i), static_cast<std::int32_t>(l.keywords.size())))
      return false;
    auto groups = GroupKeywords(l.keywords);
    for (int g = 1; g <= static_cast<int>(groups.size()); ++g)
      if (!s.WriteSettingString(ValueName("Language%dKeywords%d", i, g), groups[g - 1])) return false;
  }
  return true;
}

// A known language is updated in place, a new one is built in `fresh` and gathered in `added`.
// `languages` does not grow until the loop is over, so iterators into it stay valid throughout.
void ReadLanguages(SettingsSession& s, std::vector<LanguageSettings>& languages) {
  int count = StoredCount(s, "Languages");
  std::vector<LanguageSettings> added;
  for (int i = 1; i <= count; ++i) {
    auto name = s.ReadSettingString(ValueName("Language%d", i));
    // An unnamed number is a gap and not the end, so later languages are still read.
    if (!name || name->empty()) continue;
    auto existing = std::find_if(languages.begin(), languages.end(), [&](auto& l) { return l.name == *name; });
    LanguageSettings fresh;
    bool isNew = existing == languages.end();
    if (isNew) {
      // A new name stored twice must not give two languages: the second occurrence updates the
      // element already in `added`.
      auto again = std::find_if(added.begin(), added.end(), [&](auto& l) { return l.name == *name; });
      isNew = again == added.end();
      if (!isNew) existing = again;
    }
    LanguageSettings& l = isNew ? fresh : *existing;
    l.name = *name;
    // A missing text leaves its field empty even in a known language, whereas that language keeps
    // its code and, when no keywords are stored, its keywords.
    l.extensions = s.ReadText(ValueName("Language%dExtension", i));
    l.commentChars = s.ReadText(ValueName("Language%dCommentChar", i));
    l.startFunction = s.ReadText(ValueName("Language%dStartFunction", i));
    l.endFunction = s.ReadText(ValueName("Language%dEndFunction", i));
    l.stringChars = s.ReadText(ValueName("Language%dStringChars", i));
    l.flags = static_cast<std::uint16_t>(s.ReadSettingInt(ValueName("Language%dFlags", i), 1));
    if (isNew) l.code = s.ReadSettingInt(ValueName("Language%dCode", i), 0);
    int keywordCount = StoredCount(s, ValueName("Language%dKeywordCount", i), kMaxKeywords);
    std::vector<std::string> keywords;
    // The division rounds down, so one more group is allowed for the remainder. With a count of
    // exactly two full groups the bound is 3, but the size test ends the loop after the second.
    for (int g = 1; g <= keywordCount / static_cast<int>(kKeywordsPerGroup) + 1 &&
                    static_cast<int>(keywords.size()) < keywordCount;
         ++g) {
      auto group = SplitKeywordGroup(s.ReadText(ValueName("Language%dKeywords%d", i, g)));
      if (group.empty()) break;
      // Words beyond the stored count are dropped: a count of 3 with five words in the first group
      // keeps the first three.
      for (auto& word : group)
        if (static_cast<int>(keywords.size()) < keywordCount) keywords.push_back(std::move(word));
    }
    if (!keywords.empty()) l.keywords = std::move(keywords);
    if (isNew) {
      l.createdFromSettings = true;
      // `l` refers to `fresh` here, so it must not be used after this move.
      added.push_back(std::move(fresh));
    }
  }
  // New languages go to the head of the list, each before the previous one.
  std::reverse(added.begin(), added.end());
  // New languages stored as A, B, C end up as C, B, A, followed by those already in the list.
  languages.insert(languages.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

bool WriteMacros(SettingsSession& s, const std::vector<MacroEntry>& macros) {
  if (!s.WriteSettingInt("Macros", static_cast<std::int32_t>(macros.size()))) return false;
  for (int i = 1; i <= static_cast<int>(macros.size()); ++i) {
    // The stored length is the size of the raw text, not of its encoded lines; ReadMacros checks
    // the decoded result against it.
    const MacroEntry& m = macros[i - 1];
    if (!s.WriteSettingString(ValueName("Macro%dCode", i), m.code.substr(0, kMacroCodeLimit)) ||
        !s.WriteSettingInt(ValueName("Macro%dPosition", i), m.position) ||
        !s.WriteSettingInt(ValueName("Macro%dLength", i), static_cast<std::int32_t>(m.text.size())))
      return false;
    auto lines = EncodeMacroText(m.text);
    for (int j = 0; j < static_cast<int>(lines.size()); ++j)
      if (!s.WriteSettingString(ValueName("Macro%dTextLine%d", i, j), lines[j])) return false;
  }
  return true;
}

std::vector<MacroEntry> ReadMacros(SettingsSession& s) {
  std::vector<MacroEntry> macros;
  int count = StoredCount(s, "Macros");
  for (int i = 1; i <= count; ++i) {
    MacroEntry m;
    auto code = s.ReadSettingString(ValueName("Macro%dCode", i));
    m.position = s.ReadSettingInt(ValueName("Macro%dPosition", i), 0);
    std::int32_t length = s.ReadSettingInt(ValueName("Macro%dLength", i), 0);
    // An empty macro is skipped (not the end of the list), so the macros after it survive.
    if (!code || length <= 0 || static_cast<std::size_t>(length) > kMaxMacroLength) continue;
    m.code = code->substr(0, kMacroCodeLimit);
    bool good = true;
    // No line count is stored, so lines, numbered from 0, are decoded onto the text until it
    // reaches the stored length. A missing, empty or undecodable line ends the attempt.
    for (int j = 0; good && m.text.size() < static_cast<std::size_t>(length); ++j) {
      auto line = s.ReadSettingString(ValueName("Macro%dTextLine%d", i, j));
      good = line && !line->empty() && DecodeMacroLine(*line, m.text);
    }
    // The last line may overshoot: a length of 10 with two lines of 6 decoded bytes gives 12, and
    // the macro is dropped instead of being cut.
    if (!good || m.text.size() != static_cast<std::size_t>(length)) continue;
    macros.push_back(std::move(m));
  }
  return macros;
}

bool WriteAccelerators(SettingsSession& s, const std::vector<CommandKeyEntry>& table) {
  // The indexes are gathered first because the count has to be written before the entries.
  std::vector<int> changed;
  for (int i = 0; i < static_cast<int>(table.size()); ++i)
    if (table[i].flags & kKeyChangedByUser) changed.push_back(i);
  if (!s.WriteSettingInt("Accelerators", static_cast<std::int32_t>(changed.size()))) return false;
  for (int n = 1; n <= static_cast<int>(changed.size()); ++n) {
    const CommandKeyEntry& e = table[changed[n - 1]];
    // The entry's index in the table is stored with it. If entries 4 and 9 changed, Accel1 carries
    // index 4 and Accel2 index 9, so reordering the built-in table would attach saved keys to
    // other commands.
    if (!s.WriteSettingString(ValueName("Accel%d", n), FormatAccel({changed[n - 1], e.key, e.command, e.flags}))) return false;
  }
  return true;
}

std::vector<int> ReadAccelerators(SettingsSession& s, std::vector<CommandKeyEntry>& table) {
  std::vector<int> restored;
  int count = StoredCount(s, "Accelerators");
  for (int n = 1; n <= count; ++n) {
    auto text = s.ReadSettingString(ValueName("Accel%d", n), 64);
    if (!text) break;
    auto binding = ParseAccel(*text);
    if (!binding || binding->index < 0 || binding->index >= static_cast<std::int32_t>(table.size()) ||
        binding->key < 0 || binding->key > 0xFFFF || binding->flags < 0 || binding->flags > 0xFFFF)
      continue;
    // The stored command is ignored: the table keeps its own, and a saved binding can change only
    // the key and flags.
    CommandKeyEntry& e = table[binding->index];
    e.key = binding->key;
    // The bit is forced on so that the next WriteAccelerators saves this entry again; stored flags
    // of 1 become 9.
    e.flags = binding->flags | kKeyChangedByUser;
    // When an index occurs twice the later binding wins, but the index is reported once.
    if (std::find(restored.begin(), restored.end(), binding->index) == restored.end())
      restored.push_back(binding->index);
  }
  return restored;
}

// An empty list still writes a count of 0, which keeps the lines of an earlier save from being
// read back.
bool WriteOpenFiles(SettingsSession& s, const std::vector<OpenFileEntry>& windows) {
  if (!s.WriteSettingInt("OpenFiles", static_cast<std::int32_t>(windows.size()))) return false;
  for (int i = 1; i <= static_cast<int>(windows.size()); ++i)
    if (!s.WriteSettingString(ValueName("OpenFile%d", i), FormatOpenFile(windows[i - 1]))) return false;
  return true;
}

// The lines come back unparsed, so the caller has to check their contents. A line longer than
// kSettingTextLimit counts as missing and ends the list too.
std::vector<std::string> ReadOpenFileLines(SettingsSession& s) {
  std::vector<std::string> lines;
  int count = StoredCount(s, "OpenFiles");
  for (int i = 1; i <= count; ++i) {
    auto line = s.ReadSettingString(ValueName("OpenFile%d", i));
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

}  // namespace vexal
