// The global lists of the root key: user tools, languages, macros, the user's key bindings and
// the remembered windows. Each reader checks counts and fields and skips bad elements, so a
// damaged or hostile registry can only cost the entries it damaged.
#pragma once
#include <vector>

#include "shell/settings/settings_records.h"
#include "shell/settings/settings_session.h"

namespace vexal {

inline constexpr int kMaxUtilities = 13;        // commands 1300..1312
inline constexpr int kFirstUtilityCommand = 1300;
inline constexpr int kLastUtilityCommand = 1312;
inline constexpr int kMaxListCount = 4096;      // any other stored count is cut to this
inline constexpr int kMaxKeywords = 10000;
inline constexpr std::size_t kMaxMacroLength = 1 << 20;
inline constexpr std::size_t kUtilityNicknameLimit = 11;
inline constexpr std::size_t kUtilityTextLimit = 511;
inline constexpr std::size_t kMacroCodeLimit = 19;

// Clamps a stored count to 0..limit.
int StoredCount(SettingsSession& session, const std::string& name, int limit = kMaxListCount);

bool WriteUtilities(SettingsSession& session, const std::vector<UtilityEntry>& tools);
std::vector<UtilityEntry> ReadUtilities(SettingsSession& session);

bool WriteLanguages(SettingsSession& session, const std::vector<LanguageSettings>& languages);
// Updates languages of the same name, adds the others at the head of the list.
void ReadLanguages(SettingsSession& session, std::vector<LanguageSettings>& languages);

bool WriteMacros(SettingsSession& session, const std::vector<MacroEntry>& macros);
std::vector<MacroEntry> ReadMacros(SettingsSession& session);

// Writes the entries the user changed (flag 8).
bool WriteAccelerators(SettingsSession& session, const std::vector<CommandKeyEntry>& table);
// Applies the stored changes to `table`; returns the indexes of the entries changed.
std::vector<int> ReadAccelerators(SettingsSession& session, std::vector<CommandKeyEntry>& table);

// "OpenFiles" and "OpenFile%d".
bool WriteOpenFiles(SettingsSession& session, const std::vector<OpenFileEntry>& windows);
// The stored lines up to the first missing one.
std::vector<std::string> ReadOpenFileLines(SettingsSession& session);

}  // namespace vexal
