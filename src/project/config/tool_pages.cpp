// The "Help", "Utilities", "Macros", "Language", "Workspace" and bit pages.
#include "project/config/tool_pages.h"

#include <algorithm>
#include <cctype>

#include "project/config/config_checks.h"
#include "project/makefile/source_names.h"

namespace vexal::project::config {

// Checks what the user entered on the tool pages and applies it to the lists and settings handed
// in by the caller. The functions keep no state of their own; they edit the caller's vectors in
// place or return an answer with the values to store, the status text and the error. Utilities are
// matched by name without regard to case and carry a menu command id, macros are matched by a
// lower-case letter. The two tables near the end only supply the bits and labels of the check
// boxes.
HelpAnswer AcceptHelpPage(const std::string& helpFile, const std::string& helpCompiler) {
  HelpAnswer answer;
  const std::string file = Trimmed(helpFile);
  if (WellFormedFileName(file)) answer.helpFile = file;
  const std::string compiler = Trimmed(helpCompiler);
  if (WellFormedFileName(compiler)) answer.helpCompiler = compiler;
  else answer.error = "[" + compiler + "]: incorrect file name";
  return answer;
}

// Checks the fields first, then looks for an entry of that name, and only then seeks a free
// command. Updating therefore works even when the menu is full, and a refusal leaves the list
// untouched.
UtilityAnswer ChangeOrAddUtility(std::vector<UtilityEntry>& tools, UtilityEntry fields) {
  UtilityAnswer answer;
  fields.nickname = Trimmed(fields.nickname);
  fields.program = Trimmed(fields.program);
  if (fields.nickname.empty() || fields.nickname.size() > kMaxUtilityName) {
    answer.error = "A utility needs a menu name of at most 9 characters";
    return answer;
  }
  if (fields.program.empty()) {
    answer.error = "A utility needs a program";
    return answer;
  }
  // A program that is too long is cut to the limit, whereas a name that is too long is refused
  // above.
  if (fields.program.size() > kMaxUtilityProgram) fields.program.resize(kMaxUtilityProgram);
  for (auto& t : tools) {
    if (!EqualNoCase(t.nickname, fields.nickname)) continue;
    // The entry keeps its old command id, so the menu item already bound to it still reaches this
    // tool.
    fields.id = t.id;
    t = fields;
    answer.id = t.id;
    answer.status = "Utility '" + t.nickname + "' ready";
    return answer;
  }
  auto taken = [&tools](std::uint16_t id) {
    return std::any_of(tools.begin(), tools.end(), [id](const UtilityEntry& t) { return t.id == id; });
  };
  // The list size gives the first guess, which can clash after a deletion: with 1300, 1301 and
  // 1302 in use and 1300 deleted, two tools remain and the guess is 1302, still taken. The scan
  // below then finds 1300.
  std::uint16_t id = static_cast<std::uint16_t>(kFirstUtilityCommand + tools.size());
  if (id > kLastUtilityCommand || taken(id)) {
    id = 0;
    for (std::uint16_t c = kFirstUtilityCommand; c <= kLastUtilityCommand && !id; ++c)
      if (!taken(c)) id = c;
  }
  // Zero stands for "none found"; it lies outside the range 1300 to 1311, so it cannot be mistaken
  // for a command.
  if (!id) {
    answer.error = "The Utilities menu is full";
    return answer;
  }
  fields.id = id;
  tools.insert(tools.begin(), fields);
  answer.added = true;
  answer.id = id;
  answer.status = "Utility '" + fields.nickname + "' ready";
  return answer;
}

UtilityAnswer DeleteUtility(std::vector<UtilityEntry>& tools, const std::string& nickname) {
  UtilityAnswer answer;
  const std::string name = Trimmed(nickname);
  auto it = std::find_if(tools.begin(), tools.end(), [&](const UtilityEntry& t) { return EqualNoCase(t.nickname, name); });
  if (it == tools.end()) {
    answer.error = "Can't find utility " + name;
    return answer;
  }
  // The id and nickname are copied out before erase, which invalidates the iterator.
  answer.id = it->id;
  answer.removed = true;
  answer.status = "Utility [" + it->nickname + "] erased";
  tools.erase(it);
  return answer;
}

// Returns a pointer into the caller's vector, or null when the letter has no macro. It must not be
// used after the vector has grown or lost entries.
const MacroEntry* FindMacro(const std::vector<MacroEntry>& macros, char letter) {
  const std::string code(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
  for (const auto& m : macros)
    if (m.code == code) return &m;
  return nullptr;
}

bool AddMacro(std::vector<MacroEntry>& macros, char letter, const std::string& text, std::int32_t caret) {
  if (!std::isalpha(static_cast<unsigned char>(letter)) || text.empty()) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  // Letters are stored in lower case, so "A" and "a" share one macro.
  const std::string code(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
  // The caret is kept inside the text: for "abc" a caret of 9 becomes 3 and -1 becomes 0.
  MacroEntry entry{code, std::clamp<std::int32_t>(caret, 0, static_cast<std::int32_t>(text.size())), text};
  for (auto& m : macros)
    if (m.code == code) {
      m = entry;
      return true;
    }
  macros.push_back(entry);
  return true;
}

std::string MacroListText(const MacroEntry& macro) {
  // Without a line break find_first_of gives npos and the whole text is shown.
  std::string first = macro.text.substr(0, macro.text.find_first_of("\r\n"));
  return macro.code + " " + first;
}

bool AddKeyword(std::vector<std::string>& keywords, const std::string& word) {
  const std::string w = Trimmed(word);
  // The comparison is exact, so "If" and "if" can both be listed.
  if (w.empty() || std::find(keywords.begin(), keywords.end(), w) != keywords.end()) return false;
  keywords.push_back(w);
  return true;
}

// Searches the whole list for the document's language before trying the fallback, so the order of
// the list does not matter between the two. The answer is also 0 for an empty list, so check that
// it has entries before using it as an index.
std::size_t PreselectedLanguage(const std::vector<LanguageSettings>& languages, const std::string& documentLanguage) {
  for (const std::string& wanted : {documentLanguage, std::string("C Language")})
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (!wanted.empty() && EqualNoCase(languages[i].name, wanted)) return i;
  return 0;
}

std::int32_t WithLanguageSupport(std::int32_t flags, bool c, bool fortran, bool eiffel) {
  // The three language bits are cleared first so that an unticked box takes effect; other project
  // flags stay.
  flags &= ~(kProjectC | kProjectFortran | kProjectEiffel);
  if (c) flags |= kProjectC;
  if (fortran) flags |= kProjectFortran;
  if (eiffel) flags |= kProjectEiffel;
  return flags;
}

// The values are matched by position, so their order must follow the members of WorkspaceColours.
WorkspaceColours ColoursOf(const EditorSettings& e) { return {e.commentColor, e.keywordColor, e.textColor, e.backgroundColor}; }

void StoreColours(const WorkspaceColours& c, EditorSettings& e) {
  e.commentColor = c.comments;
  e.keywordColor = c.keywords;
  e.textColor = c.text;
  e.backgroundColor = c.background;
}

namespace {
constexpr FlagBox kEiffelBoxes[] = {
    {1, "Boost"},         {2, "no check"},       {4, "require check"},        {8, "ensure check"},
    {16, "invariant check"}, {32, "loop check"},  {64, "All checks"},          {128, "debug_check"},
    {256, "Trace"},       {512, "No main"},      {1024, "Verbose"},           {2048, "No warnings"},
    {4096, "Single C file"}, {8192, "No gc"},    {16384, "Windows application"}, {32768, "Optimize C compilation"},
};
constexpr FlagBox kFortranBoxes[] = {
    {1, "Default type of an undefined variable is 'undefined'. Ignore Fortran rules"},
    {2, "Case sensitive compilation"},
    {4, "Do not promote REAL to DOUBLE PRECISION"},
    {8, "Always promote REAL to DOUBLE PRECISION"},
    {16, "Local variables stack based"},
    {32, "Include fortran source in generated code"},
    {64, "Output line number information"},
    {128, "Check array accesses"},
};
}  // namespace

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const FlagBox> EiffelFlagBoxes() { return kEiffelBoxes; }
std::span<const FlagBox> FortranFlagBoxes() { return kFortranBoxes; }

}  // namespace vexal::project::config
