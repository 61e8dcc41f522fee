// Syntax colouring of rows: keywords, directives, strings, numbers, comments, Fortran.
#include <gtest/gtest.h>

#include "editor/language/language.h"
#include "editor/view/syntax_spans.h"

namespace vexal {
namespace {

// The row with every keyword column shown as 'K', comment 'C', string 'S', number 'N',
// continuation 'F', plain text '.'.
std::string Inks(std::string_view row, const LanguageDef* lang, std::vector<ColumnRange> comments = {}) {
  std::vector<InkSpan> spans;
  ColourRow(row, lang, comments, spans);
  std::string out(row.size(), '?');
  std::uint32_t at = 0;
  for (const InkSpan& s : spans) {
    EXPECT_EQ(s.begin, at) << "spans leave no gaps";
    const char mark = ".KCSNF"[static_cast<int>(s.ink)];
    for (std::uint32_t i = s.begin; i < s.end; ++i) out[i] = mark;
    at = s.end;
  }
  EXPECT_EQ(at, row.size());
  return out;
}

TEST(Colouring, CRows) {
  LanguageList languages;
  const LanguageDef* c = languages.C();
  ASSERT_NE(c, nullptr);
  struct Case {
    const char* row;
    const char* inks;
  } cases[] = {
      {"int x;", "KKK..."},
      {"if (a) return 1;", "KK.....KKKKKK.N."},
      {"  while(x)", "..KKKKK..."},
      {"x_int qint int2 intx", "...................."},
      {"#include <stdio.h>", "KKKKKKKK.........."},
      {"#  include \"a.h\"", "KKKKKKKKKK......"},
      {"#foo int", "........"},
      {"# x", "..."},
      {"\"int\" 'if' int", "SSSSS.SSSS.KKK"},
      {"\"a\\\"int\" x", "SSSSSSSS.."},
      {"1e5 0x1Fint 3.5f .5if", "NNN.NNNNNNN.NNNN.NNNN"},
      {"a-1 -int", "..N..KKK"},
      {"abcdefghijklmno int", "................KKK"},
      {"return", "KKKKKK"},
      {"char *s = 1;", "KKKK......N."},
  };
  for (const Case& k : cases) EXPECT_EQ(Inks(k.row, c), k.inks) << k.row;
}

TEST(Colouring, CommentPartsAndPlainLanguages) {
  LanguageList languages;
  const LanguageDef* c = languages.C();
  EXPECT_EQ(Inks("int /* if */ int", c, {{4, 12}}), "KKK.CCCCCCCC.KKK");
  EXPECT_EQ(Inks("a // int", c, {{2, 498}}), "..CCCCCC");
  // A segment after a comment is coloured on its own.
  EXPECT_EQ(Inks("/**/#define", c, {{0, 4}}), "CCCCKKKKKKK");
  EXPECT_EQ(Inks("int x", nullptr), ".....");
  EXPECT_EQ(Inks("int x", nullptr, {{0, 3}}), "CCC..");
}

TEST(Colouring, FortranContinuationAndCase) {
  LanguageList languages;
  const LanguageDef* f = languages.Find("Fortran");
  ASSERT_NE(f, nullptr);
  const std::string inks = Inks("     &  X = 1", f);
  EXPECT_EQ(inks[5], 'F');
  EXPECT_EQ(Inks("      X", f)[6], '.');  // six blanks: no continuation mark
  EXPECT_EQ(Inks("    &", f)[4], '.');
  // Fortran ignores case and has no directives.
  std::vector<std::string> words = f->KeywordList();
  ASSERT_FALSE(words.empty());
  std::string upper = words.front();
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper.size() >= 2 && upper.size() <= 14) {
    EXPECT_EQ(Inks(upper, f), std::string(upper.size(), 'K')) << upper;
  }
}

}  // namespace
}  // namespace vexal
