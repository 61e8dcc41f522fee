// The pages that edit the program's own lists and switches: "Help", "Utilities", "Macros",
// "Language", "Workspace" colours, and the bit pages "Small eiffel" and "Fortran".
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal::project::config {

// ---- Help: both names must be well formed; a bad help file is silently not taken.
inline constexpr const char* kDefaultHelpCompiler = "hcrtf.exe";
struct HelpAnswer {
  std::optional<std::string> helpFile;      // to store in "WinHelpDataBase"
  std::optional<std::string> helpCompiler;  // for this run
  std::string error;                        // "[%s]: incorrect file name"
};
HelpAnswer AcceptHelpPage(const std::string& helpFile, const std::string& helpCompiler);

// ---- Utilities
inline constexpr std::size_t kMaxUtilityName = 9;
inline constexpr std::size_t kMaxUtilityProgram = 511;
inline constexpr std::uint16_t kFirstUtilityCommand = 1300;
inline constexpr std::uint16_t kLastUtilityCommand = 1311;

struct UtilityAnswer {
  std::string error;          // refused
  std::string status;         // for the status bar
  bool added = false;         // a new tool: its menu item is to be appended
  bool removed = false;       // its menu item is to be removed
  std::uint16_t id = 0;       // the tool's command
};
// "&Change/Add": the tool named `fields.nickname` is updated, or a new one put at the head of
// the list with the command 1300 plus the number of tools before it (the next free one when
// that is taken).
UtilityAnswer ChangeOrAddUtility(std::vector<UtilityEntry>& tools, UtilityEntry fields);
UtilityAnswer DeleteUtility(std::vector<UtilityEntry>& tools, const std::string& nickname);

// ---- Macros: bound to a letter "a" to "z"; the page edits a copy of the list.
// The macro of `letter`, when one exists.
const MacroEntry* FindMacro(const std::vector<MacroEntry>& macros, char letter);
// Stores (or replaces) the letter's macro; false (a beep) without a text or a letter.
bool AddMacro(std::vector<MacroEntry>& macros, char letter, const std::string& text, std::int32_t caret);
// The list line of a macro: its letter, a blank and the text's first line.
std::string MacroListText(const MacroEntry& macro);

// ---- Language: a keyword table edited as a list.
bool AddKeyword(std::vector<std::string>& keywords, const std::string& word);   // false: already listed or empty
// The language preselected: the document's, else "C Language", else the first.
std::size_t PreselectedLanguage(const std::vector<LanguageSettings>& languages, const std::string& documentLanguage);
// "Language support enabled": C 8, Fortran 4, Eiffel 2 of ProjectFlags.
std::int32_t WithLanguageSupport(std::int32_t projectFlags, bool c, bool fortran, bool eiffel);

// ---- Workspace colours, COLORREF 0x00BBGGRR.
struct WorkspaceColours {
  std::int32_t comments = 0, keywords = 0, text = 0, background = 0;
  bool operator==(const WorkspaceColours&) const = default;
};
inline constexpr WorkspaceColours kResetColours{0x800000, 0x000080, 0, 0xFFFFFF};
WorkspaceColours ColoursOf(const EditorSettings& editor);
void StoreColours(const WorkspaceColours& colours, EditorSettings& editor);

// ---- Bit pages: one check box per bit, in order.
struct FlagBox {
  std::int32_t bit;
  const char* label;
};
std::span<const FlagBox> EiffelFlagBoxes();
std::span<const FlagBox> FortranFlagBoxes();

}  // namespace vexal::project::config
