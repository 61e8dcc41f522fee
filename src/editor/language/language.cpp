// The built-in languages, their keyword tables, and the choice of a language by extension.
#include "editor/language/language.h"

#include <cctype>

namespace vexal {
namespace {

// Builds the list of language definitions and answers which one serves a name or a file extension.
// The constructor fills the list with the built-in languages; stored records are then merged in by
// name, and a definition can be turned back into a record for saving. New entries go to the head
// and extension lookups walk from the head, so a language added later wins an extension that an
// earlier one also claims. The list owns each definition through its own pointer, so references
// handed out stay valid when the list grows.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
// The cast keeps characters above 127 in the range std::toupper accepts; a negative value would be
// undefined.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

const std::vector<std::string> kPascalKeywords = {
    "repeat", "file", "else", "with", "true", "pointer", "function", "type", "case", "while",
    "var", "implementation", "until", "unit", "if", "external", "end", "const", "or", "and",
    "string", "of", "boolean", "to", "then", "uses", "longint", "do", "array", "for",
    "integer", "interface", "begin", "record", "real", "procedure", "function", "program", "nil", "div",
    "downto", "forward", "label", "shl", "shr", "packed", "forward"};
const std::vector<std::string> kFortranKeywords = {
    "if", "do", "continue", "parameter", "else", "common", "return", "end", "subroutine", "go",
    "to", "data", "dimension", "format", "enddo", "call", "endif", "integer", "real", "double",
    "precision", "complex", "logical", "character", ".gt.", ".ne.", ".le.", "then", "stop"};
const std::vector<std::string> kEiffelKeywords = {
    "alias", "all", "and", "as", "check", "class", "creation", "current", "debug", "deferred",
    "do", "else", "elseif", "end", "ensure", "expanded", "export", "external", "false", "feature",
    "from", "frozen", "if", "implies", "indexing", "infix", "inspect", "invariant", "is", "like",
    "local", "loop", "not", "obsolete", "old", "once", "or", "prefix", "redefine", "rename",
    "require", "rescue", "result", "retry", "select", "separate", "strip", "then", "true", "undefine",
    "unique", "until", "variant", "when", "xor"};

std::unique_ptr<LanguageDef> MakeBuiltIn(std::string name, std::int32_t code, std::string ext,
                                         std::uint16_t flags, std::string comment, std::string strings,
                                         FunctionFinder finder, const std::vector<std::string>* words) {
  auto l = std::make_unique<LanguageDef>();
  l->name = std::move(name);
  l->code = code;
  l->extensions = std::move(ext);
  l->flags = flags;
  l->commentChars = std::move(comment);
  l->stringChars = std::move(strings);
  l->functionFinder = finder;
  l->commentHandler = code == kLangCodeC ? CommentHandler::C : CommentHandler::Generic;
  // SetKeywords reads the flags to decide on case, so they have to be set before this call.
  if (words) l->SetKeywords(*words);
  // SetKeywords marks the underscore too, but it does not run for a language without words, such
  // as Assembly.
  l->keywordChars['_'] = 1;
  return l;
}

}  // namespace

const std::vector<std::string>& CKeywords() {
  // Built on the first call and shared by later ones, so the returned reference stays good for the
  // rest of the run.
  static const std::vector<std::string> words = {
      "const", "new", "class", "public", "private", "if", "for", "else", "do", "while",
      "break", "switch", "case", "continue", "return", "int", "long", "char", "short", "double",
      "unsigned", "extern", "register", "static", "float", "typedef", "union", "auto", "enum", "struct",
      "goto", "default", "entry", "void", "sizeof"};
  return words;
}

// Only the word asked about is folded, not the table: a language that ignores case must hold its
// keywords in lower case to have them found. In Pascal "BEGIN" becomes "begin" and matches.
// Without a table no word is a keyword.
bool LanguageDef::IsKeyword(std::string_view word) const {
  if (!keywords) return false;
  if (!IgnoresCase()) return keywords->Contains(word);
  std::string lower(word);
  for (char& c : lower) c = Lower(c);
  return keywords->Contains(lower);
}

void LanguageDef::SetKeywords(const std::vector<std::string>& words) {
  // The old table is destroyed here, so pointers into it must not be kept across a call.
  keywords = std::make_unique<analysis::NameTable>();
  keywordChars.fill(0);
  for (const auto& w : words) {
    keywords->Add(w);
    for (char c : w) {
      keywordChars[static_cast<unsigned char>(c)] = 1;
      if (IgnoresCase()) {
        keywordChars[static_cast<unsigned char>(Lower(c))] = 1;
        keywordChars[static_cast<unsigned char>(Upper(c))] = 1;
      }
    }
  }
  keywordChars['_'] = 1;
}

// The order is by hash bucket, not the order in which the words were given. Passing the result
// back to SetKeywords gives the same list again, duplicates included.
std::vector<std::string> LanguageDef::KeywordList() const {
  return keywords ? keywords->All() : std::vector<std::string>{};
}

LanguageList::LanguageList() {
  // Each is put at the head, so the list reads eiffel, Pascal, Fortran, Assembly, C Language.
  list_.insert(list_.begin(), MakeBuiltIn("C Language", kLangCodeC, "C;H;CPP;HPP", 1, "/*", "'\"",
                                          FunctionFinder::C, &CKeywords()));
  // The entry just inserted is at the front, so these two lines complete C before the next
  // insertion moves it down.
  list_.front()->definitionFinder = DefinitionFinder::C;
  list_.front()->hasGlobalsFinder = true;
  // Flags 7 add the line-comment flag to the 5 used for Pascal, so ";" runs to the line's end.
  // There is no keyword table; functions are found by the two patterns set below.
  auto asmLang = MakeBuiltIn("Assembly", kLangCodeAssembly, "ASM", 7, ";", "'", FunctionFinder::Pattern, nullptr);
  // PROC and ENDP end the line or are followed by a blank.
  asmLang->startPattern = "^[A-Za-z_][_A-Za-z0-9]+[ \t]+PROC([ \t]|$)";
  asmLang->endPattern = "^[A-Za-z_][_A-Za-z0-9]+[ \t]+ENDP([ \t]|$)";
  list_.insert(list_.begin(), std::move(asmLang));
  list_.insert(list_.begin(), MakeBuiltIn("Fortran", kLangCodeFortran, "F", 7, ";", "'",
                                          FunctionFinder::Fortran, &kFortranKeywords));
  list_.insert(list_.begin(), MakeBuiltIn("Pascal", kLangCodePascal, "PAS", 5, "{}(*)", "'",
                                          FunctionFinder::Pascal, &kPascalKeywords));
  list_.insert(list_.begin(), MakeBuiltIn("eiffel", kLangCodeEiffel, "e", 5, "-", "'\"",
                                          FunctionFinder::Nothing, &kEiffelKeywords));
}

// Names are compared exactly, case included. A known language keeps its code, its finders and its
// comment handler whatever the record says; those are set only for a new entry.
LanguageDef& LanguageList::Apply(const LanguageRecord& r) {
  LanguageDef* lang = nullptr;
  for (auto& l : list_)
    if (l->name == r.name) lang = l.get();
  if (!lang) {
    auto fresh = std::make_unique<LanguageDef>();
    fresh->name = r.name;
    fresh->code = r.code;
    fresh->functionFinder = FunctionFinder::Pattern;
    fresh->fromSettings = true;
    fresh->commentHandler = CommentHandler::Generic;
    fresh->keywordChars['_'] = 1;
    list_.insert(list_.begin(), std::move(fresh));
    lang = list_.front().get();
  }
  // These fields are overwritten even when the record's are empty, so an empty extension list
  // leaves the language without extensions. Icon and keywords below are replaced only when the
  // record has some.
  lang->extensions = r.extensions;
  lang->commentChars = r.commentChars;
  lang->startPattern = r.startPattern;
  lang->endPattern = r.endPattern;
  lang->stringChars = r.stringChars;
  // The new flags must be in place before SetKeywords, which marks characters by the case rule
  // they give.
  lang->flags = r.flags;
  if (!r.icon.empty()) lang->icon = r.icon;
  if (!r.keywords.empty()) lang->SetKeywords(r.keywords);
  return *lang;
}

// Handlers, finders and the settings mark are not part of a record; applying it to the same
// language leaves those untouched.
LanguageRecord LanguageList::ToRecord(const LanguageDef& l) const {
  LanguageRecord r;
  r.name = l.name;
  r.extensions = l.extensions;
  r.startPattern = l.startPattern;
  r.endPattern = l.endPattern;
  r.commentChars = l.commentChars;
  r.stringChars = l.stringChars;
  r.icon = l.icon;
  r.flags = l.flags;
  r.code = l.code;
  r.keywords = l.KeywordList();
  return r;
}

const LanguageDef* LanguageList::ForExtension(std::string_view extension) const {
  // An empty extension would equal an empty entry in some language's list, so it is turned away
  // first.
  if (extension.empty()) return nullptr;
  for (const auto& l : list_) {
    std::string_view list = l->extensions;
    while (true) {
      std::size_t semi = list.find(';');
      // With "C;H;CPP;HPP" and "cpp" the pieces compared are "C", "H" and "CPP", where it matches.
      // For the last piece semi is npos and substr takes all that is left.
      if (EqualNoCase(list.substr(0, semi), extension)) return l.get();
      if (semi == std::string_view::npos) break;
      list.remove_prefix(semi + 1);
    }
  }
  return nullptr;
}

const LanguageDef* LanguageList::ForFileName(std::string_view path) const {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "src.d/Makefile" has no extension. A name
  // ending in a dot gives an empty one, which ForExtension answers with null.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return nullptr;
  return ForExtension(path.substr(dot + 1));
}

const LanguageDef* LanguageList::Find(std::string_view name) const {
  for (const auto& l : list_)
    if (l->name == name) return l.get();
  return nullptr;
}

}  // namespace vexal
