// The identification line: its text, and where it goes in a document. The date a save writes
// into it (the editor's stamp) always fits.
#include <gtest/gtest.h>

#include "cms/versions/identification_stamp.h"
#include "editor/text/cms_stamp.h"

namespace vexal::cms {
namespace {

TEST(IdentificationLine, TheTwoFormsAndHostileText) {
  EXPECT_EQ(IdentificationLine("x.c", "2026.1.2.3.4.5", ""),
            "static char *_CMSID = \"$CmsFile: x.c $ $Date: 2026.1.2.3.4.5      $\";");
  EXPECT_EQ(IdentificationLine("x.c", "2026.12.31.23.59.59", "release 2"),
            "static char *_CMSID = \"$CmsFile: x.c $ $Date: 2026.12.31.23.59.59 $ $ID: release 2$\";");
  // Quotes, backslashes and line breaks cannot end the C string early or split the line.
  EXPECT_EQ(IdentificationLine("a\"b.c", "2026.1.1.1.1.1", "say \"hi\" \\ now\r\nnext"),
            "static char *_CMSID = \"$CmsFile: a\\\"b.c $ $Date: 2026.1.1.1.1.1      $ $ID: say \\\"hi\\\" \\\\ now"
            "next$\";");
}

TEST(IdentificationLine, ASaveLaterWritesTheWholeDateIntoIt) {
  std::string line = IdentificationLine("x.c", "2027.1.1.1.1.1", "");
  ASSERT_TRUE(StampCmsIdDate(line.data(), static_cast<std::uint32_t>(line.size()), "2027.12.31.23.59.59"));
  EXPECT_NE(line.find("$Date:2027.12.31.23.59.59  $"), std::string::npos) << line;
  EXPECT_TRUE(IsCmsIdLine(line));
}

TEST(IdentificationLine, ReplacesTheFirstExistingLineElseGoesBeforeTheCursor) {
  const std::vector<std::string_view> without{"#include <stdio.h>", "", "int main(void) { return 0; }"};
  struct Case {
    std::uint32_t cursor, line;
  } cases[] = {{1, 1}, {3, 3}, {4, 4}, {99, 4}, {0, 1}};
  for (const Case& c : cases) {
    const StampPlace place = PlaceIdentificationLine(without, c.cursor);
    EXPECT_EQ(place.line, c.line) << c.cursor;
    EXPECT_FALSE(place.replaces);
  }
  const std::vector<std::string_view> with{"#include <stdio.h>", "static char *_CMSID = \"old\";",
                                           "static char *_CMSID = \"second\";"};
  const StampPlace place = PlaceIdentificationLine(with, 1);
  EXPECT_EQ(place.line, 2u);
  EXPECT_TRUE(place.replaces);
  EXPECT_EQ(FindIdentificationLine(without), 0u);
  EXPECT_EQ(FindIdentificationLine({}), 0u);
  // Only a line that begins with the prefix counts.
  EXPECT_EQ(FindIdentificationLine({"  static char *_CMSID = \"x\";"}), 0u);
}

}  // namespace
}  // namespace vexal::cms
