// The Versions dialogs' logic: the requests they build from what the user left in them, and
// what they refuse.
#include <gtest/gtest.h>

#include "cms/versions/versions_forms.h"

namespace vexal::cms {
namespace {

// Checks how the Versions dialogs turn a project's settings and the user's input into requests.
// PutFormFor and GetFormFor preset a form from the project's option bits, and MakePutRequest and
// MakeGetRequest turn it into a request or return false with a refusal text. The revision helpers
// do the same for a list of selected revisions, and the project helpers decide whether versioning
// is available and resolve its paths.
TEST(VersionsProject, OnlyAProjectUsingVersioningOpensTheMenu) {
  EXPECT_EQ(VersioningRefusal(std::nullopt), kNoVersioning);
  VersionsProject p;
  p.directory = "C:\\WORK\\DEMO\\";
  EXPECT_EQ(VersioningRefusal(p), "To use the versioning system you have to define a project");
  p.usesVersioning = true;
  EXPECT_EQ(VersioningRefusal(p), "");
  // The project directory already ends in a backslash, and joining must not double it.
  EXPECT_EQ(CmsDirectoryOf(p), "C:\\WORK\\DEMO\\CMS");
  p.cmsDirectory = "S:\\SHARED\\CMS";
  EXPECT_EQ(CmsDirectoryOf(p), "S:\\SHARED\\CMS");
  EXPECT_EQ(ProjectPath(p, "X.C"), "C:\\WORK\\DEMO\\X.C");
  // A path that is already absolute is kept as it is.
  EXPECT_EQ(ProjectPath(p, "D:\\OTHER\\Y.C"), "D:\\OTHER\\Y.C");
}

TEST(PutDialog, BuildsTheRequestFromTheBoxesLeftChecked) {
  VersionsProject p;
  // These are the project's stored option bits; the request below carries its own kPut flags.
  p.putOptions = kPutOptionKeep | kPutOptionLock;
  PutForm f = PutFormFor(p, "C:\\W\\X.C", "alice");
  EXPECT_TRUE(f.keepSource);
  EXPECT_TRUE(f.lock);
  EXPECT_FALSE(f.quiet);
  f.message = "first line\r\nsecond\r\n";
  f.name = " rel1 ";
  PutRequest r;
  std::string refusal;
  ASSERT_TRUE(MakePutRequest(f, "alice", r, refusal)) << refusal;
  // Compared whole, so an author equal to the login must not add kPutUseAuthor.
  EXPECT_EQ(r.flags, kPutKeepSource | kPutLock);
  EXPECT_EQ(r.name, "rel1");
  EXPECT_EQ(*r.message, "first line\nsecond\n");
  EXPECT_TRUE(r.author.empty());  // the login itself is not another author

  f.author = "bob";
  // r still holds the message of the first request, so a blank one has to clear it.
  f.message = " \r\n\t";
  ASSERT_TRUE(MakePutRequest(f, "alice", r, refusal));
  EXPECT_EQ(r.flags & kPutUseAuthor, kPutUseAuthor);
  EXPECT_FALSE(r.message.has_value());  // a blank message becomes "Saved by ..."

  // Blanks around a name are trimmed, as with " rel1 " above, but one inside it is refused.
  const struct {
    const char* file;
    const char* name;
    const char* refusal;
  } refused[] = {{"", "", "Which file? Name the file to put"}, {"X.C", "rel 1", "cannot be stored"}};
  for (const auto& c : refused) {
    f.file = c.file;
    f.name = c.name;
    EXPECT_FALSE(MakePutRequest(f, "alice", r, refusal));
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

TEST(GetDialog, AnOutputFolderElsewhereNamesTheOutputFile) {
  VersionsProject p;
  p.getOptions = kGetOptionOverwrite;
  GetForm f = GetFormFor(p, "C:\\W\\X.C", "1.1");
  EXPECT_TRUE(f.overwrite);
  GetRequest r;
  std::string refusal;
  ASSERT_TRUE(MakeGetRequest(f, r, refusal));
  // Passing a revision to the form is what adds kGetRevision; overwrite comes from the project's
  // options.
  EXPECT_EQ(r.flags, kGetRevision | kGetOverwrite);
  EXPECT_EQ(r.revision, "1.1");
  EXPECT_TRUE(r.output.empty());  // into the working file itself
  f.outputDirectory = "C:\\OUT";
  f.lock = true;
  ASSERT_TRUE(MakeGetRequest(f, r, refusal));
  // Only the file name of C:\W\X.C is kept and joined to the chosen folder.
  EXPECT_EQ(r.output, "C:\\OUT\\X.C");
  EXPECT_EQ(r.flags & kGetLock, kGetLock);
}

TEST(RevisionChoice, ComparisonsTakeUpToTwoAndEraseOneRequestEach) {
  std::vector<std::string> out;
  std::string refusal;
  // Selecting nothing is accepted for a comparison, while the erase below refuses an empty
  // selection.
  EXPECT_TRUE(ComparisonRevisions({}, out, refusal));
  EXPECT_TRUE(ComparisonRevisions({"1.2", "1.1"}, out, refusal));
  EXPECT_FALSE(ComparisonRevisions({"1.3", "1.2", "1.1"}, out, refusal));
  EXPECT_EQ(refusal, "Select two revisions");
  std::vector<AdminRequest> erase;
  EXPECT_FALSE(EraseRequests("X.C", {}, erase, refusal));
  EXPECT_EQ(refusal, "No revisions selected");
  ASSERT_TRUE(EraseRequests("X.C", {"1.3", "1.2"}, erase, refusal));
  ASSERT_EQ(erase.size(), 2u);
  // Requests follow the order of the selection, so the second one deletes only 1.2.
  EXPECT_EQ(erase[1].deletions, std::vector<std::string>{"1.2"});
  EXPECT_EQ(LockRequest("X.C", "1.2", true).flags, kAdminUnlock);
  EXPECT_EQ(DefaultBranchRequest("X.C", "1.2.1").defaultBranch, "1.2.1");
}

}  // namespace
}  // namespace vexal::cms
