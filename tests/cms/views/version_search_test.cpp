// The search of versions: each narrowing, elimination and reset.
#include "cms_fixture.h"

#include "cms/views/version_search.h"

namespace vexal::cms {
namespace {

// Dates typed in the dialog become full revision dates, and the search then narrows a list of file
// and revision pairs. Each narrowing works on what the previous one left, until Reset brings back
// the list that Read made.
TEST(VersionSearch, DatesOfTheDialog) {
  EXPECT_EQ(SearchDate("99/03/01", false), "1999.3.1.0.0.0");
  // The flag picks the end of the day, for use as an upper limit; without it the time is midnight.
  EXPECT_EQ(SearchDate("05/12/31", true), "2005.12.31.23.59.59");  // two-digit years after 2000
  EXPECT_EQ(SearchDate("2026/1/2", false), "2026.1.2.0.0.0");
  EXPECT_EQ(SearchDate("99/13/01", false), "");
  EXPECT_EQ(SearchDate("yesterday", false), "");
}

TEST_F(CmsTest, SearchOfVersionsNarrowsAndResets) {
  ASSERT_TRUE(PutText("x.c", "1\n"));  // 2000.1.1.0.1.0
  ASSERT_TRUE(PutText("x.c", "2\n"));
  // Forty days after 1 January 2000 is 10 February, which puts 1.3 outside the one-day search
  // below.
  clock.Advance(86400 * 40);
  ASSERT_TRUE(PutText("x.c", "3\n"));  // 2000.2.10
  ASSERT_TRUE(PutText("y.c", "y\n"));
  ASSERT_NE(GetText("x.c", "1.2", kGetLock), "<failed>");
  VersionSearch search;
  std::string error;
  EXPECT_FALSE(search.Read(session, {}, error));
  EXPECT_EQ(error, "No files are defined in this project");
  // w/none.c was never put, so it adds no versions and is not counted among the files.
  ASSERT_TRUE(search.Read(session, {"w/x.c", "w/y.c", "w/none.c"}, error));
  EXPECT_TRUE(output.Has("Searching all CMS files"));
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"x.c 1.3", "x.c 1.2", "x.c 1.1", "y.c 1.1"}));
  EXPECT_EQ(search.VersionsLine(), "4 versions selected");
  EXPECT_EQ(search.FilesLine(), "2 files selected");

  ASSERT_TRUE(search.NarrowByDates("00/01/01", "00/01/01", error));
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"x.c 1.2", "x.c 1.1"}));  // the whole day
  search.Reset();
  search.NarrowByLocker("alice");
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"x.c 1.2"}));
  search.Reset();
  // An empty upper limit leaves the range open; y.c drops out because its 1.1 lies below 1.2.
  search.NarrowByRange("1.2", "");
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"x.c 1.3", "x.c 1.2"}));
  search.Reset();
  search.NarrowByRelease({"v1", "alice", "", "", {"x.c,1.1", "y.c,1.1"}});
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"x.c 1.1", "y.c 1.1"}));
  // No Reset comes before this, so it removes x.c from the release's two versions.
  search.Eliminate("x.c");
  EXPECT_EQ(search.Lines(), (std::vector<std::string>{"y.c 1.1"}));
  EXPECT_FALSE(search.NarrowByDates("00/02/30x", "", error));
}

}  // namespace
}  // namespace vexal::cms
