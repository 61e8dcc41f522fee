// The review of the journal: which lines each filter keeps and how they are shown.
#include <gtest/gtest.h>

#include "cms/views/journal_review.h"

namespace vexal::cms {
namespace {

// One journal text goes through ReviewJournal with different filters, and the tests compare the
// titles, the kept lines and the counts. The first six lines count as operations; the empty one,
// the question marks and the indented one do not. Lines with two dates are shown by the second,
// the one ending in o.
const char* const kLog =
    "put        1.3r   1b   0f   3t 1999.3.5.14.7.9c 1999.3.5.14.7.9o alice X.C\r\n"
    "get        1.2r   2b   0f   3t 1999.3.1.10.0.0c 1999.4.2.8.30.0o bob X.C\r\n"
    "lock 1.2 1999.4.2.8.31.0 bob Y.C\r\n"
    "unlock        1.2r   0b   0f   3t 1999.3.1.10.0.0c 1999.4.3.9.0.0o bob Y.C\r\n"
    "error File w/x.c not found! alice\r\n"
    "warn put stopped. Caller: bob 1999.4.4.0.0.0\r\n"
    "\r\n"
    "??\r\n"
    " indented lines are skipped\r\n";

TEST(JournalReview, EveryFilterAny) {
  JournalReview r = ReviewJournal(kLog, {});
  EXPECT_EQ(r.titles, "Operations Versions     Users  Date      Module");
  ASSERT_EQ(r.lines.size(), 6u);
  // Day, hour, minute and second are padded with blanks, not zeros: 14.7.9 becomes "14: 7: 9".
  EXPECT_EQ(r.lines[0], "put    1.3    alice  5     March 99,14: 7: 9 X.C");
  EXPECT_EQ(r.lines[2], "lock   1.2    bob  2     April 99, 8:31: 0 Y.C");
  EXPECT_EQ(r.CountLine(), "6 operations selected, 6 operations in log file");
}

// Choosing a module, user or operation drops that column from the lines, while a month or a
// starting date leaves the columns as they are.
TEST(JournalReview, FiltersNarrowTheLines) {
  struct Case {
    JournalFilter filter;
    size_t shown;
    const char* first;
  };
  JournalFilter byModule;
  byModule.module = "y.c";  // module names are compared without regard to case
  JournalFilter byUser;
  byUser.user = "bo";  // the login starts with the user chosen
  JournalFilter byMonth;
  // The get and unlock lines have a first date in March but a second in April, so the put alone is
  // kept.
  byMonth.month = "March";
  JournalFilter byOperation;
  byOperation.operation = "put";
  JournalFilter since;
  since.since = "1999.4.3";
  const Case cases[] = {
      {byModule, 2, "lock   1.2    bob  2     April 99, 8:31: 0"},
      {byUser, 4, "get    1.2      2     April 99, 8:30: 0 X.C"},
      {byMonth, 1, "put    1.3    alice  5     March 99,14: 7: 9 X.C"},
      {byOperation, 1, "1.3    alice  5     March 99,14: 7: 9 X.C"},
      {since, 1, "unlock 1.2    bob  3     April 99, 9: 0: 0 Y.C"},
  };
  for (const Case& c : cases) {
    JournalReview r = ReviewJournal(kLog, c.filter);
    ASSERT_EQ(r.lines.size(), c.shown) << c.first;
    EXPECT_EQ(r.lines[0], c.first);
    // The total counts operations before filtering, so it stays 6 whatever is shown.
    EXPECT_EQ(r.total, 6);
  }
  EXPECT_EQ(ReviewJournal(kLog, byOperation).titles, " Versions     Users  Date      Module");
  EXPECT_EQ(ReviewJournal(kLog, byModule).titles, "Operations Versions     Users  Date");
}

}  // namespace
}  // namespace vexal::cms
