// Languages: the built-in table, keyword tables with the name hash, the settings records and
// the choice by extension.
#include <gtest/gtest.h>

#include "editor/language/language.h"
#include "analysis/scanner/language_settings.h"

namespace vexal {
namespace {

using analysis::HashBucket;
using analysis::NameHash;

// Checks how a file gets its language and how the language table is hashed, changed and stored.
// New languages go to the head of the list and lookups by extension start there, so a later entry
// can take an extension from a built-in one. Records carry a language out of the list and back:
// one with a known name updates that entry, one with a new name adds an entry. The hash tests pin
// exact values, including those for bytes above 127.
TEST(NameHash, ShiftsAndXorsSignedCharacters) {
  EXPECT_EQ(NameHash(""), 0);
  EXPECT_EQ(NameHash("a"), 'a');
  // Each step shifts the hash left by 2 and XORs the next character: 97 << 2 is 388, and 388 ^ 98
  // is 486.
  EXPECT_EQ(NameHash("ab"), ('a' << 2) ^ 'b');
  // A byte above 127 counts as negative: all high bits set.
  EXPECT_EQ(NameHash("\xff"), -1);
  EXPECT_EQ(HashBucket(-1), 1);
  // The literal is split so that the "a" is not read as a further hex digit. The hash is -4 ^ 97 =
  // -99, the remainder by 13 is -8, and the bucket is 8.
  EXPECT_EQ(HashBucket(NameHash("\xff" "a")), std::abs(((-1 << 2) ^ 'a') % 13));
  // Long names shift bits out of 32 without trouble.
  std::string longName(40, 'z');
  int bucket = HashBucket(NameHash(longName));
  // The remainder of a negative hash is negative in C++, so both bounds matter for an index into
  // the table.
  EXPECT_GE(bucket, 0);
  EXPECT_LT(bucket, 13);
}

TEST(LanguageList, BuiltInsReadHeadFirst) {
  LanguageList list;
  std::vector<std::string> names;
  for (const auto& l : list.All()) names.push_back(l->name);
  EXPECT_EQ(names, (std::vector<std::string>{"eiffel", "Pascal", "Fortran", "Assembly", "C Language"}));
  const LanguageDef* c = list.C();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, kLangCodeC);
  EXPECT_EQ(c->flags, 1);
  EXPECT_EQ(c->KeywordList().size(), 35u);
  EXPECT_TRUE(c->IsKeyword("sizeof"));
  EXPECT_FALSE(c->IsKeyword("main"));
  EXPECT_EQ(c->keywordChars['_'], 1);
  EXPECT_EQ(c->keywordChars['q'], 0);  // no C keyword holds a "q"
  EXPECT_EQ(list.Find("Pascal")->KeywordList().size(), 47u);
  EXPECT_EQ(list.Find("Fortran")->KeywordList().size(), 29u);
  EXPECT_EQ(list.Find("eiffel")->KeywordList().size(), 55u);
  // Assembly has no keyword table at all, so the pointer must be tested before use.
  EXPECT_FALSE(list.Find("Assembly")->keywords);
  EXPECT_EQ(list.Find("Assembly")->flags, 7);
}

TEST(LanguageList, IgnoringCaseFoldsKeywordsAndTheirCharacters) {
  LanguageList list;
  const LanguageDef* pascal = list.Find("Pascal");
  EXPECT_TRUE(pascal->IsKeyword("BEGIN"));
  EXPECT_TRUE(pascal->IsKeyword("Begin"));
  // The keywords are matched in either case, so the capital letter has to be marked too, or a
  // check of the characters first would turn "BEGIN" away.
  EXPECT_EQ(pascal->keywordChars['B'], 1);
  EXPECT_FALSE(list.C()->IsKeyword("INT"));
}

struct ExtensionCase {
  const char* file;
  const char* language;  // "" for none
};

class ChooseLanguage : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ChooseLanguage, ByExtensionIgnoringCase) {
  LanguageList list;
  const LanguageDef* l = list.ForFileName(GetParam().file);
  // A null result stands for no language and is compared as an empty name.
  EXPECT_EQ(l ? l->name : "", GetParam().language) << GetParam().file;
}

// Only a dot in the last part of the path counts: "dir.c/readme" has no extension, while
// "a.b/file.Cpp" has "Cpp". A name that ends in a dot has an empty extension and matches nothing.
INSTANTIATE_TEST_SUITE_P(Extensions, ChooseLanguage,
                         ::testing::Values(ExtensionCase{"main.c", "C Language"}, ExtensionCase{"X.HPP", "C Language"},
                                           ExtensionCase{"a.b/file.Cpp", "C Language"},
                                           ExtensionCase{"boot.asm", "Assembly"}, ExtensionCase{"solve.f", "Fortran"},
                                           ExtensionCase{"unit.Pas", "Pascal"}, ExtensionCase{"stack.E", "eiffel"},
                                           ExtensionCase{"notes.txt", ""}, ExtensionCase{"Makefile", ""},
                                           ExtensionCase{"dir.c/readme", ""}, ExtensionCase{"trailing.", ""}));

TEST(LanguageList, SettingsRecordsUpdateOrAddAtTheHead) {
  LanguageList list;
  // Starting from the record of the existing entry keeps its name, and the name is what makes
  // Apply update the entry instead of adding one.
  LanguageRecord c = list.ToRecord(*list.C());
  c.extensions = "C;H;INL";
  c.keywords = {"int", "char"};
  list.Apply(c);
  EXPECT_EQ(list.ForExtension("inl"), list.C());
  EXPECT_EQ(list.C()->KeywordList().size(), 2u);
  EXPECT_EQ(list.C()->functionFinder, FunctionFinder::C);  // handlers stay

  LanguageRecord basic;
  basic.name = "Basic";
  // Claims "C" as well, to show below which of two languages wins a shared extension.
  basic.extensions = "BAS;C";
  basic.startPattern = "^SUB ";
  basic.commentChars = "'";
  basic.code = 42;
  basic.flags = 4;
  list.Apply(basic);
  EXPECT_EQ(list.All().front()->name, "Basic");
  // A language known only from its record has no finder of its own, so functions are found by its
  // patterns and definitions not at all.
  EXPECT_EQ(list.All().front()->functionFinder, FunctionFinder::Pattern);
  EXPECT_EQ(list.All().front()->definitionFinder, DefinitionFinder::None);
  EXPECT_EQ(list.All().front()->code, 42);
  // The head of the list is tried first, so it now takes ".C" too.
  EXPECT_EQ(list.ForExtension("c")->name, "Basic");
}

TEST(LanguageSettings, RoundTripThroughTheStoredRecords) {
  LanguageList list;
  // The stored records keep the order of the list, head first, so Assembly is at 3 and C at 4.
  auto stored = LanguageSettingsOf(list);
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[3].name, "Assembly");
  EXPECT_EQ(stored[3].startFunction, "^[A-Za-z_][_A-Za-z0-9]+[ \t]+PROC([ \t]|$)");
  EXPECT_EQ(stored[3].endFunction, "^[A-Za-z_][_A-Za-z0-9]+[ \t]+ENDP([ \t]|$)");
  EXPECT_EQ(stored[4].keywords.size(), 35u);
  LanguageSettings user;
  user.name = "Script";
  user.extensions = "SCR";
  user.startFunction = "^def ";
  user.flags = 1;  // the stored default, as for most user languages
  user.code = 9;
  // Stored last, yet it comes out at the head, since applying a record with a new name adds it
  // there.
  stored.push_back(user);
  LanguageList again;
  ApplyLanguageSettings(again, stored);
  // The five known names update their entries and only "Script" is added. Adding each record would
  // give 11.
  ASSERT_EQ(again.All().size(), 6u);
  EXPECT_EQ(again.All().front()->name, "Script");
  EXPECT_EQ(again.ForExtension("scr")->code, 9);
  // The mark tells the user's languages from the built-in ones, which keep it unset even after a
  // record was applied to them.
  EXPECT_TRUE(LanguageSettingsOf(again).front().createdFromSettings);
  EXPECT_FALSE(LanguageSettingsOf(again).back().createdFromSettings);
  EXPECT_EQ(again.C()->KeywordList(), list.C()->KeywordList());
}

}  // namespace
}  // namespace vexal
