// Revision records: their order and the lines added and deleted by each revision.
#include "cms_fixture.h"

#include "cms/archive/cms_reader.h"
#include "cms/views/revision_records.h"

namespace vexal::cms {
namespace {

// The test builds a trunk of three revisions and one branch through the ordinary put, get and
// admin calls, then reads the archive back and checks the records made from it. Added and deleted
// lines are counted against the revision each one grew from.
TEST_F(CmsTest, RevisionRecordsCountTheLinesOfEachRevision) {
  ASSERT_TRUE(PutText("x.c", "a\nb\n"));          // 1.1
  ASSERT_TRUE(PutText("x.c", "a\nb\nc\nd\n"));    // 1.2: two added
  ASSERT_TRUE(PutText("x.c", "a\nc\nd\n"));       // 1.3: one deleted
  // Locking 1.2 while 1.3 is the newest makes the next put start the branch 1.2.1.
  ASSERT_NE(GetText("x.c", "1.2", kGetLock), "<failed>");
  ASSERT_TRUE(PutText("x.c", "a\nb\nc\nd\ne\n"));  // 1.2.1.1: one added
  AdminRequest name{.file = "w/x.c", .flags = kAdminSymbols};
  name.symbols = {{"1.2", "rel", false}};
  ASSERT_TRUE(Admin(name));

  CmsArchive a;
  CmsDiagnostics diag;
  ASSERT_TRUE(ReadCmsArchive(Archive(), "x.c", a, diag));
  const std::vector<RevisionRecord> records = ReadRevisionRecords(a);
  ASSERT_EQ(records.size(), 4u);
  const struct {
    const char* number;
    int added, deleted;
    const char* branches;
  } expected[] = {{"1.3", 0, 1, "None"}, {"1.2", 2, 0, "1.2.1"}, {"1.1", 0, 0, "None"}, {"1.2.1.1", 1, 0, "None"}};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].number, expected[i].number);
    EXPECT_EQ(records[i].added, expected[i].added) << expected[i].number;
    EXPECT_EQ(records[i].deleted, expected[i].deleted) << expected[i].number;
    EXPECT_EQ(records[i].branches, expected[i].branches) << expected[i].number;
  }
  EXPECT_EQ(records[1].names, "rel");
  const std::vector<std::string> lines = RevisionListLines(records);
  EXPECT_EQ(lines[1], "1.2       1    January2000, 0h, 2m, 0s rel                         ");
}

}  // namespace
}  // namespace vexal::cms
