// Working files are read and written in text mode: CR LF is stored as a plain line end and
// comes back as CR LF; CMS files written when a working file's CR LF was kept (CR CR LF on
// disk) still give their revisions back unchanged.
#include "cms_fixture.h"

#include "cms/archive/cms_writer.h"
#include "cms/archive/line_ends.h"

namespace vexal::cms {
namespace {

TEST(LineEnds, WorkingFilesInTextMode) {
  struct Case {
    const char* working;
    const char* stored;
    const char* back;  // what a get writes
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
      {"a\nb\n", "a\nb\n", "a\r\nb\r\n"},  // LF only comes back with CR LF
      {"lone\rCR\r\n", "lone\rCR\n", "lone\rCR\r\n"},
      {"no end\r\nlast", "no end\nlast", "no end\r\nlast"},
      {"end with CR\r", "end with CR\r", "end with CR\r"},
      {"x\r\r\ny\r\n", "x\ny\n", "x\r\ny\r\n"},  // CR CR LF is one line end
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkingToStored(c.working), c.stored) << c.working;
    EXPECT_EQ(StoredToWorking(WorkingToStored(c.working)), c.back) << c.working;
  }
}

TEST_F(CmsTest, FirstCheckInOfAWindowsSourceIsPlainCrLfLines) {
  ASSERT_TRUE(PutText("x.c", "int a;\r\nint b;\r\n"));
  EXPECT_EQ(Archive(),
            "This is a CMS file. Do NOT edit!\r\n"
            "Head     1.1;\r\n"
            "Branch   ;\r\n"
            "Access   ;\r\n"
            "RevNames  ;\r\n"
            "Locks    ;\r\n"
            "CmsVersion 2;\r\n"
            "Binary 0;\r\n"
            "\r\n"
            "\r\n1.1\r\n"
            "Date     2000.1.1.0.1.0;\r\n"
            "  Author alice;\r\n"
            "  State Exp;\r\n"
            "Branches     \r\n"
            " ;\r\n"
            "Next     ;\r\n"
            "\r\n\r\nDescription\r\n@@\r\n\r\n"
            "\r\n\r\n1.1\r\nLog\r\n@Initial revision\r\n@\r\nText\r\n@int a;\r\nint b;\r\n@\r\n");
}

TEST_F(CmsTest, EveryRevisionComesBackInTextMode) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"a\nb\nc\n", "a\r\nb\r\nc\r\n"},
      {"A\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\n"},
      {"A\r\nB\r\nC", "A\r\nB\r\nC"},
      {"@\r\n@@ mail @ home\r\n", "@\r\n@@ mail @ home\r\n"},
      {"lone\rCR\n\n\n", "lone\rCR\r\n\r\n\r\n"},
      {"", ""},
      {"tail\r\r\n", "tail\r\n"},
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_TRUE(PutText("x.c", texts[i].first)) << i;
  }
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(GetText("x.c", "1." + std::to_string(i + 1)), texts[i].second) << i;
  EXPECT_EQ(Archive().find("\r\r\n"), std::string::npos);
}

// A CMS file as the former rule wrote it: the working file's CR LF kept inside, so CR CR LF on
// disk, in the head's text and in the inserted lines of the older revision's script.
std::string EarlierArchive() {
  CmsArchive a;
  a.head = "1.2";
  a.version = 2;
  a.deltas = {{"1.2", "2000.1.1.0.0.1", "bob", "Exp", {}, "1.1", "", false},
              {"1.1", "2000.1.1.0.0.0", "bob", "Exp", {}, "", "", false}};
  a.texts = {{"1.2", "second\n", "one\r\ntwo changed\r\n", false}, {"1.1", "Initial revision\n", "d2 1\na2 1\ntwo\r\n", false}};
  a.Reindex();
  return FormatCmsArchive(a);
}

TEST_F(CmsTest, EarlierCrCrLfFilesReadAsBefore) {
  const std::string earlier = EarlierArchive();
  ASSERT_NE(earlier.find("two changed\r\r\n"), std::string::npos);
  fs.Put("w/CMS/x.c", earlier);
  EXPECT_EQ(GetText("x.c", "1.1"), "one\r\ntwo\r\n");
  EXPECT_EQ(GetText("x.c", "1.2"), "one\r\ntwo changed\r\n");

  // The unchanged working file is identical to the head: no spurious revision.
  ASSERT_FALSE(PutText("x.c", "one\r\ntwo changed\r\n", "", kPutKeepSource | kPutQuiet));
  EXPECT_EQ(Archive(), earlier);
  // The next real change rewrites the file with plain lines, and every revision still comes back.
  ASSERT_TRUE(PutText("x.c", "one\r\ntwo changed\r\nthree\r\n"));
  EXPECT_EQ(Archive().find("\r\r\n"), std::string::npos);
  EXPECT_EQ(GetText("x.c", "1.1"), "one\r\ntwo\r\n");
  EXPECT_EQ(GetText("x.c", "1.2"), "one\r\ntwo changed\r\n");
  EXPECT_EQ(GetText("x.c", "1.3"), "one\r\ntwo changed\r\nthree\r\n");
}

}  // namespace
}  // namespace vexal::cms
