// Administration: locks and unlocks, deletion of revisions, symbolic names, the default
// branch, the access list and the description.
#include "cms_fixture.h"

namespace vexal::cms {
namespace {

// Runs administration requests against an archive x.c that starts each test with revisions 1.1 to
// 1.4. Request fills in the file and the flags, the test adds the rest, and Admin carries it out.
// Results are read back from the prompt's errors, the output lines, the journal, the raw archive
// and the texts that a get returns. Steps within a test build on each other, since the archive,
// the login and the reused request objects keep their state.
class AdminTest : public CmsTest {
 protected:
  void SetUp() override {
    // The four texts must differ, because a put of an unchanged file asks a question and fails
    // when the answer is No.
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(PutText("x.c", "revision " + std::to_string(i) + "\n"));
  }
  AdminRequest Request(int flags) {
    AdminRequest r;
    r.file = "w/x.c";
    r.flags = flags;
    return r;
  }
};

TEST_F(AdminTest, LocksOneRevisionPerLogin) {
  AdminRequest lock = Request(kAdminLock);
  lock.revision = "1.2";
  ASSERT_TRUE(Admin(lock));
  EXPECT_TRUE(output.Has("1.2 locked"));
  // Four puts of 60 seconds each and the one second added by Admin give the time 0.4.1.
  EXPECT_NE(Journal().find("lock 1.2 2000.1.1.0.4.1 alice x.c\r\n"), std::string::npos);
  lock.revision = "1.3";
  EXPECT_FALSE(Admin(lock));
  EXPECT_EQ(prompt.errors.back(), "you already locked revision 1.2; You can't lock several revisions.");
  session.login = "bob";
  lock.revision = "1.2";
  EXPECT_FALSE(Admin(lock));
  EXPECT_EQ(prompt.errors.back(), "Version 1.2 locked by alice");
  lock.revision = "1.9";
  EXPECT_FALSE(Admin(lock));
  EXPECT_EQ(prompt.errors.back(), "Can't lock nonexisting revision 1.9");
  // No revision is named here: bob's attempt leaves alice's lock in place, while the same request
  // under her login releases 1.2.
  AdminRequest unlock = Request(kAdminUnlock);
  EXPECT_FALSE(Admin(unlock));
  EXPECT_TRUE(output.Has("1.2 still locked by alice"));
  session.login = "alice";
  ASSERT_TRUE(Admin(unlock));
  EXPECT_TRUE(output.Has("1.2 unlocked"));
  EXPECT_NE(Archive().find("Locks    ;"), std::string::npos);
  unlock.revision = "1.3";
  EXPECT_FALSE(Admin(unlock));
  EXPECT_EQ(prompt.errors.back(), "no lock set on revision 1.3");
}

TEST_F(AdminTest, DeletesRevisionsAndKeepsTheOthersExact) {
  AdminRequest del = Request(kAdminDelete);
  del.deletions = {"1.2"};
  ASSERT_TRUE(Admin(del));
  EXPECT_NE(Journal().find("del        1.2r   0b   0f   3t 2000.1.1.0.2.0c"), std::string::npos);
  // The neighbours of the deleted 1.2 must both still rebuild exactly, although the step between
  // them is gone.
  EXPECT_EQ(GetText("x.c", "1.1"), "revision 1\r\n");
  EXPECT_EQ(GetText("x.c", "1.3"), "revision 3\r\n");
  EXPECT_EQ(GetText("x.c", "1.2"), "revision 1\r\n");  // the highest lower one
  del.deletions = {"1.4"};  // the head
  ASSERT_TRUE(Admin(del));
  EXPECT_EQ(GetText("x.c"), "revision 3\r\n");
  const std::string after = Archive();
  EXPECT_LT(after.find("\r\n1.3\r\nLog"), after.find("\r\n1.1\r\nLog"));  // the head's text comes first
  EXPECT_NE(Archive().find("Head     1.3;"), std::string::npos);
  // A get of the missing 1.2 falls back to 1.1, but a deletion needs the exact number and is
  // refused.
  del.deletions = {"1.2"};
  EXPECT_FALSE(Admin(del));
  EXPECT_EQ(prompt.errors.back(), "Revision 1.2 does not exist");
}

TEST_F(AdminTest, DeletionRefusesBranchPointsAndLockedRevisionsAndAsksForTheLast) {
  ASSERT_TRUE(PutText("x.c", "branch\n", "1.2.1"));
  AdminRequest del = Request(kAdminDelete);
  del.deletions = {"1.2"};
  EXPECT_FALSE(Admin(del));
  EXPECT_EQ(prompt.errors.back(), "Can't remove branch point 1.2");
  del.deletions = {"1.2.1.1"};
  ASSERT_TRUE(Admin(del));
  EXPECT_EQ(Archive().find("1.2.1.1"), std::string::npos);
  AdminRequest lock = Request(kAdminLock);
  lock.revision = "1.3";
  ASSERT_TRUE(Admin(lock));
  del.deletions = {"1.3"};
  EXPECT_FALSE(Admin(del));
  EXPECT_EQ(prompt.errors.back(), "Revision 1.3 is locked. Removal impossible, unlock it first");

  ASSERT_TRUE(PutText("y.c", "only\n"));
  AdminRequest only = Request(kAdminDelete);
  only.file = "w/y.c";
  only.deletions = {"1.1"};
  // Kept so that the refused deletion can be shown to leave the archive byte for byte as it was.
  const std::string before = Archive("y.c");
  EXPECT_FALSE(Admin(only));  // answered No
  EXPECT_EQ(prompt.questions.back(), "Do you really want to delete all revisions ?");
  EXPECT_TRUE(output.Has("No revision deleted"));
  EXPECT_EQ(Archive("y.c"), before);
  // With a Yes queued the last revision goes, yet the archive file stays, with an empty Head.
  prompt.Queue(Answer::Yes);
  ASSERT_TRUE(Admin(only));
  EXPECT_NE(Archive("y.c").find("Head     ;"), std::string::npos);
}

TEST_F(AdminTest, DeletingOnABranchRecomputesTheNextScript) {
  ASSERT_TRUE(PutText("x.c", "b1\n", "1.2.1"));
  ASSERT_TRUE(PutText("x.c", "b2\n", "1.2.1"));
  ASSERT_TRUE(PutText("x.c", "b3\n", "1.2.1"));
  AdminRequest del = Request(kAdminDelete);
  del.deletions = {"1.2.1.1"};
  ASSERT_TRUE(Admin(del));
  del.deletions = {"1.2.1.3"};
  ASSERT_TRUE(Admin(del));
  EXPECT_EQ(GetText("x.c", "1.2.1.2"), "b2\r\n");
  EXPECT_EQ(GetText("x.c", "1.2.1"), "b2\r\n");
  EXPECT_EQ(GetText("x.c", "1.2"), "revision 2\r\n");
}

TEST_F(AdminTest, SymbolicNamesDefaultBranchAccessAndDescription) {
  AdminRequest names = Request(kAdminSymbols);
  names.symbols = {{"1.2", "rel1", false}};
  ASSERT_TRUE(Admin(names));
  EXPECT_EQ(GetText("x.c", "rel1"), "revision 2\r\n");
  names.symbols = {{"1.3", "rel1", false}};
  EXPECT_FALSE(Admin(names));
  EXPECT_EQ(prompt.errors.back(), "symbolic name rel1 already bound to 1.2");
  // The third member set to true allows a bound name to move, here from 1.2 to 1.3; with false the
  // same request was refused.
  names.symbols = {{"1.3", "rel1", true}};
  ASSERT_TRUE(Admin(names));
  EXPECT_EQ(GetText("x.c", "rel1"), "revision 3\r\n");
  // An empty revision asks for the name to be deleted, which fails for a name that is not there.
  names.symbols = {{"", "gone", false}};
  EXPECT_FALSE(Admin(names));
  EXPECT_EQ(prompt.errors.back(), "Can't delete nonexisting symbol gone");
  names.symbols = {{"1.1", "bad.name", false}};
  EXPECT_FALSE(Admin(names));

  AdminRequest branch = Request(kAdminDefaultBranch);
  // A get without a revision follows the default branch, so it returns 1.2 until the empty value
  // below brings back the head, 1.4.
  branch.defaultBranch = "1.2";
  ASSERT_TRUE(Admin(branch));
  EXPECT_EQ(GetText("x.c"), "revision 2\r\n");
  branch.defaultBranch = "";
  ASSERT_TRUE(Admin(branch));
  EXPECT_EQ(GetText("x.c"), "revision 4\r\n");

  AdminRequest access = Request(kAdminAccess | kAdminDescription);
  // The second bob is dropped, while the order and the capital of Alice are kept.
  access.access = {"bob", "Alice", "bob"};
  access.description = "what x.c is for";
  ASSERT_TRUE(Admin(access));
  EXPECT_NE(Archive().find("Access   bob Alice;"), std::string::npos);
  EXPECT_NE(Archive().find("Description\r\n@what x.c is for\r\n@"), std::string::npos);
  session.login = "carol";
  EXPECT_EQ(GetText("x.c"), "<failed>");
  EXPECT_EQ(prompt.errors.back(), "User carol not on the access list");
}

}  // namespace
}  // namespace vexal::cms
