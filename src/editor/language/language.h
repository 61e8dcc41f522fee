// Languages: what the editor and the scanner know about each kind of source file, the built-in
// table, the languages kept in the settings store, and the choice of a language by extension.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/language/name_hash.h"

namespace vexal {

// Language flags.
inline constexpr std::uint16_t kLangBuiltIn = 1;
inline constexpr std::uint16_t kLangLineComment = 2;  // the comment opener runs to the line end
inline constexpr std::uint16_t kLangIgnoreCase = 4;

// Language codes of the built-in languages.
inline constexpr std::int32_t kLangCodeC = 0;
inline constexpr std::int32_t kLangCodeFortran = 3;
inline constexpr std::int32_t kLangCodePascal = 4;
inline constexpr std::int32_t kLangCodeAssembly = 5;
inline constexpr std::int32_t kLangCodeEiffel = 6;

// Which procedure of the scanner serves a language.
enum class FunctionFinder { C, Fortran, Pascal, Pattern, Nothing };
enum class CommentHandler { C, Generic };
enum class DefinitionFinder { None, C };

struct LanguageDef {
  std::string name;  // also the key under which the language is saved
  std::int32_t code = 0;
  std::array<std::uint8_t, 256> keywordChars{};  // 1 for every character of a keyword, and "_"
  std::unique_ptr<analysis::NameTable> keywords;  // none for assembly
  std::uint16_t flags = 0;
  std::string commentChars;
  CommentHandler commentHandler = CommentHandler::Generic;
  DefinitionFinder definitionFinder = DefinitionFinder::None;
  bool hasGlobalsFinder = false;
  FunctionFinder functionFinder = FunctionFinder::Pattern;
  std::string startPattern, endPattern;
  std::string extensions;  // separated by ";"
  std::string stringChars;
  std::string icon;
  bool fromSettings = false;  // created from a stored record, not built in

  bool IgnoresCase() const { return (flags & kLangIgnoreCase) != 0; }
  bool IsKeyword(std::string_view word) const;  // folded to lower case when the language ignores case
  // Replaces the keyword table (and the keyword characters) by `words`.
  void SetKeywords(const std::vector<std::string>& words);
  std::vector<std::string> KeywordList() const;  // in table order
};

// A language as the settings store keeps it: plain data, read and written by the settings codec.
struct LanguageRecord {
  std::string name;
  std::string extensions;
  std::string startPattern, endPattern;
  std::string commentChars;
  std::string stringChars;
  std::string icon;
  std::uint16_t flags = 1;
  std::int32_t code = 0;  // taken only for a new language
  std::vector<std::string> keywords;  // empty: keep the language's table
};

// The language list, head first. Built with the five built-in languages; the settings add or
// update others.
class LanguageList {
 public:
  LanguageList();  // the built-in languages: eiffel, Pascal, Fortran, Assembly, C Language

  // Updates the language of the same name or adds a new one at the head, served by the
  // generic handlers and the pattern recogniser.
  LanguageDef& Apply(const LanguageRecord& record);
  LanguageRecord ToRecord(const LanguageDef& lang) const;

  // The first language whose extension list holds `extension` (without the "."), ignoring case.
  const LanguageDef* ForExtension(std::string_view extension) const;
  // The language for a file name: the text after its last "." (none without one).
  const LanguageDef* ForFileName(std::string_view path) const;
  const LanguageDef* Find(std::string_view name) const;
  const LanguageDef* C() const { return Find("C Language"); }

  const std::vector<std::unique_ptr<LanguageDef>>& All() const { return list_; }

 private:
  std::vector<std::unique_ptr<LanguageDef>> list_;  // head first
};

// The built-in keyword lists, in table order.
const std::vector<std::string>& CKeywords();

}  // namespace vexal
