// The message table: known texts from across the program, exact to the byte, and the shape
// of the table the lookup relies on.
#include <gtest/gtest.h>

#include <set>

#include "base/message_table.h"

namespace vexal {
namespace {

// Pins the message table from two sides: a sample of texts that must match exactly, and properties
// that hold for all records. GetMessageText and Has are checked together on the same numbers, so a
// number with a text is also reported as present, and one without gives an empty text and is
// reported as absent.
struct KnownText {
  int number;
  const char* text;
};

// The placeholders are expected unfilled, as the table stores them. Spelling, line feeds and end
// blanks are part of the comparison, so a reworded message has to be changed here too.
const KnownText kKnown[] = {
    {31, "This will close the debugging session"},
    {137, "No more memory left"},
    {290, "%s\nSave?"},
    {291, "Return"},
    {306, "Shift"},
    {406, "Error"},
    {408, "%s is reserved by Vexal (utilities)"},
    {1031, "assert"},
    {1043, "error"},
    {1197, "C Language"},
    {3951, "/* Prototypes for %s. Generated  %s */\n"},
    {3969, "clMDIFrame"},
    {3981, "Information"},
    {3999, "static char *_CMSID = "},
    {4073, "overwritten block size %d\n"},
    {4552, "%s:\n%d lines longuer than 500 characters were truncated"},
    {4558, "Trailing backslash"},
    {4577, "<nothing>"},
};

TEST(MessageTable, KnownTextsAreExact) {
  for (const auto& k : kKnown) {
    EXPECT_EQ(GetMessageText(k.number), k.text) << "message " << k.number;
    EXPECT_TRUE(MessageTable::Has(k.number)) << k.number;
  }
}

TEST(MessageTable, TrailingBlankAndLineFeedsAreKept) {
  EXPECT_EQ(MessageTable::Find(3999).back(), ' ');
  // The two characters of the placeholder and the colon fill positions 0 to 2, so a real line feed
  // must be at 3.
  EXPECT_EQ(MessageTable::Find(4552).find('\n'), 3u);
}

TEST(MessageTable, NumbersOutsideTheTableGiveEmptyText) {
  // 29512 is an internal-error number shown through "InternalError %d", not a message.
  for (int number : {-1, 0, 1, 404, 29512, 65535, 65536, 70000}) {
    EXPECT_EQ(GetMessageText(number), "") << number;
    EXPECT_FALSE(MessageTable::Has(number)) << number;
  }
}

TEST(MessageTable, NumbersAreUniqueAndAscending) {
  std::set<int> seen;
  // Starting at -1 lets 0 be a valid first number. The cast below keeps the comparison signed,
  // without which -1 could turn into a huge value.
  int previous = -1;
  for (const auto& record : MessageTable::Records()) {
    EXPECT_TRUE(seen.insert(record.number).second) << "duplicate " << record.number;
    EXPECT_GT(static_cast<int>(record.number), previous) << "out of order at " << record.number;
    EXPECT_FALSE(record.text.empty()) << record.number;
    previous = record.number;
  }
  EXPECT_GE(seen.size(), 100u);
}

TEST(MessageTable, KeyNamesCoverTheWholeRange) {
  // The range runs from Return at 291 to Shift at 306, and no number between them may lack a text.
  for (int number = 291; number <= 306; ++number) EXPECT_FALSE(GetMessageText(number).empty()) << number;
}

}  // namespace
}  // namespace vexal
