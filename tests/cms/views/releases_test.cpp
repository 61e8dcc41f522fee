// Releases: the values they are stored in, saving one from the files' current revisions, and
// getting one back, with what is gone reported and changed working files asked about.
#include "cms_fixture.h"

#include "cms/views/releases.h"

namespace vexal::cms {
namespace {

TEST(Releases, RoundTripThroughTheProjectValues) {
  ExportedProject p;
  p.keyPath = "SOFTWARE\\ocm\\Vexal\\demo";
  p.values = {{"PrjFiles", "1"}, {"File1", "X.C"}, {"Release7Author", "stale"}};
  CmsRelease big{"v1", "alice", "2000.1.1.0.0.0", std::string(1200, 'd'), {"X.C,1.2", "Y.C,1.1.1.1"}};
  big.description[600] = 'e';
  CmsRelease small{"v2", "bob", "2000.2.1.0.0.0", "Release v2", {}};
  WriteReleases(p, {big, small});
  EXPECT_EQ(*p.Get("Release1DescriptionLen"), "1200");
  EXPECT_EQ(p.Get("Release1Description1")->size(), 511u);
  EXPECT_EQ(p.Get("Release1Description2")->size(), 511u);
  EXPECT_EQ(p.Get("Release1Description3")->size(), 178u);
  EXPECT_EQ(p.Get("Release7Author"), nullptr);  // old release values go
  EXPECT_EQ(*p.Get("File1"), "X.C");              // the others stay

  std::string error;
  ExportedProject back;
  ASSERT_TRUE(ParseProjectFile(FormatProjectFile(p), back, error)) << error;
  EXPECT_EQ(back.Name(), "demo");
  const std::vector<CmsRelease> read = ReadReleases(back);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].description.size(), 1200u);
  EXPECT_EQ(read[1], small);
  EXPECT_FALSE(ParseProjectFile("not a project\r\n", back, error));
  EXPECT_EQ(error, "This file is not a Vexal project file");
}

TEST_F(CmsTest, SavingAReleaseTakesTheCurrentRevisions) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  ASSERT_TRUE(PutText("y.c", "y\n"));
  fs.Put("w/z.c", "never put\n");
  std::vector<std::string> problems;
  std::vector<ReleaseEntry> entries = DraftRelease(session, {"w/x.c", "w/y.c", "w/z.c"}, problems);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Shown(), "x.c                            1.2");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("z.c has no CMS file"), std::string::npos);
  entries[0].revision = "1.1";
  entries[0].changed = true;
  EXPECT_EQ(entries[0].Shown(), "x.c                            1.1 *");

  CmsRelease r;
  std::string error;
  EXPECT_FALSE(MakeRelease(session, "", "d", entries, r, error));
  EXPECT_EQ(error, "Release name required");
  EXPECT_FALSE(MakeRelease(session, "v1", "", entries, r, error));  // the default refused
  EXPECT_EQ(prompt.questions.back(), "Release description empty. Use default?");
  prompt.Queue(Answer::Yes);
  ASSERT_TRUE(MakeRelease(session, "v1", "", entries, r, error));
  EXPECT_EQ(r.description, "Release v1");
  EXPECT_EQ(r.author, "alice");
  EXPECT_EQ(r.files, (std::vector<std::string>{"x.c,1.1", "y.c,1.1"}));
}

TEST_F(CmsTest, GettingAReleaseReportsWhatIsGoneAndAsksBeforeLosingChanges) {
  ASSERT_TRUE(PutText("x.c", "1\n"));
  ASSERT_TRUE(PutText("x.c", "2\n"));
  ASSERT_TRUE(PutText("y.c", "y\n"));
  CmsRelease r{"v1", "alice", "", "", {"x.c,1.1", "gone.c,1.1", "y.c,1.7", "y.c,1.1"}};
  prompt.Queue(Answer::Yes);  // continue after gone.c
  prompt.Queue(Answer::Yes);  // continue after y.c 1.7
  ReleaseGetResult got = GetRelease(session, r, "w/rel", false);
  EXPECT_EQ(got.got, 2);
  ASSERT_EQ(got.problems.size(), 2u);
  EXPECT_NE(got.problems[0].find("gone.c has no CMS file"), std::string::npos);
  EXPECT_EQ(got.problems[1], "Release v1: revision 1.7 of y.c no longer exists");
  EXPECT_EQ(fs.Get("w/rel/x.c"), "1\r\n");

  // Overwriting: an unchanged working file is replaced, a changed one only when the user says so.
  fs.Put("w/rel/x.c", "2\r\n");       // the current revision: nothing would be lost
  fs.Put("w/rel/y.c", "edited\r\n");  // changes not checked in
  CmsRelease both{"v2", "alice", "", "", {"x.c,1.1", "y.c,1.1"}};
  prompt.Queue(Answer::No);  // do not overwrite y.c
  prompt.Queue(Answer::Yes);  // and go on
  got = GetRelease(session, both, "w/rel", true);
  EXPECT_EQ(fs.Get("w/rel/x.c"), "1\r\n");
  EXPECT_EQ(fs.Get("w/rel/y.c"), "edited\r\n");
  EXPECT_EQ(got.got, 1);
  EXPECT_EQ(prompt.questions[prompt.questions.size() - 2], "w/rel/y.c holds changes not checked in. Overwrite it?");
}

}  // namespace
}  // namespace vexal::cms
