// Revision-number arithmetic and the expansion of revisions typed by the user.
#include <gtest/gtest.h>

#include "cms/archive/archive.h"
#include "cms/archive/revision_number.h"

namespace vexal::cms {
namespace {

// Pins down how dotted revision numbers are counted, cut, raised and compared, then how a number
// typed by the user is expanded with the help of a symbol table. The arithmetic takes plain
// numbers, while ExpandRevision turns input with names, leading zeros or a trailing dot into such
// a number or into an error text. The last test covers which names pass as identifiers.
TEST(RevisionNumber, Arithmetic) {
  EXPECT_EQ(CountFields(""), 0);
  EXPECT_EQ(CountFields("1."), 1);
  EXPECT_EQ(CountFields("1.2.1.3"), 4);
  EXPECT_EQ(BranchOf("1.2.1.3"), "1.2.1");
  EXPECT_EQ(BranchOf("1.2.1"), "1.2.1");
  EXPECT_EQ(IncrementLast("1.9"), "1.10");
  EXPECT_EQ(FirstFields("1.2.3.4", 2), "1.2");
}

// Fields compare as integers, so 1.10 ranks above 1.9, and 1.2 ranks above its own extension
// 1.2.1.1.
TEST(RevisionNumber, Comparison) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"1.2", "1.2.1.1", 1}, {"1.10", "1.9", 1}, {"1.2", "1.2", 0},
      {"1.1", "1.2", -1},    {"2.1", "1.9", 1},  {"1999.3.5.14.7.9", "1999.3.5.14.7.10", -1},
  };
  for (const auto& c : cases) {
    int r = CompareNumbers(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(RevisionNumber, Expansion) {
  std::vector<CmsSymbol> symbols{{"rel1", "1"}, {"beta", "1.2.1"}};
  struct Case {
    const char* given;
    bool ok;
    const char* result;
  } cases[] = {
      {"01.002", true, "1.2"},
      {"rel1.3", true, "1.3"},
      {"1.2.", true, "1.2"},
      {"beta.4", true, "1.2.1.4"},
      {"", true, ""},
      {"000.1", true, "0.1"},
      {"nope.1", false, "Symbolic number nope is undefined."},
      {"1.$", false, "Incorrect revision number: 1.$"},
      {"1..2", false, "Incorrect revision number: 1..2"},
      {"1.1234567890", false, "Incorrect revision number: 1.1234567890"},
  };
  for (const auto& c : cases) {
    Expansion x = ExpandRevision(c.given, symbols);
    EXPECT_EQ(x.ok, c.ok) << c.given;
    EXPECT_EQ(c.ok ? x.number : x.error, c.result) << c.given;
  }
  // One field plus 99 appended ones makes 100, which both functions must refuse.
  std::string hundred = "1";
  for (int i = 1; i < 100; ++i) hundred += ".1";
  EXPECT_FALSE(ExpandRevision(hundred, symbols).ok);
  EXPECT_FALSE(IsWellFormedNumber(hundred));
}

TEST(RevisionNumber, Identifiers) {
  EXPECT_TRUE(IsCmsIdentifier("alice"));
  EXPECT_TRUE(IsCmsIdentifier("a_b-c"));
  EXPECT_FALSE(IsCmsIdentifier("john.doe"));
  EXPECT_FALSE(IsCmsIdentifier("9lives"));
  EXPECT_FALSE(IsCmsIdentifier("a b"));
  EXPECT_FALSE(IsCmsIdentifier(""));
}

}  // namespace
}  // namespace vexal::cms
