// Browse files list the source files, then each function with its file number and line.
#include <gtest/gtest.h>

#include "toolchain/core/browse_file.h"

using namespace vexal::toolchain;

TEST(BrowseFiles, FilesThenFunctionsWithTheirFileAndLine) {
  std::vector<Stab> stabs = {
      {kStabSource, 0, 0, "Z:/w/src/"},
      {kStabSource, 0, 0x1000, "Z:/w/src/main.c"},
      {kStabInclude, 0, 0, "Z:/w/src/inline.h"},
      {kStabFunction, 3, 0x1000, "twice:f1"},
      {kStabInclude, 0, 0, "Z:/w/src/main.c"},
      {kStabFunction, 6, 0x1010, "main:F1"},
      {kStabLocal, 0, 0, "int:t1=r1;0;1;"},
      {kStabFunction, 0, 0x1020, "nolines:F1"},
  };
  EXPECT_EQ(FormatBrowseFile("Z:\\w\\src\\main.c", stabs),
            "1 Z:\\w\\src\\main.c\r\n2 Z:\\w\\src\\inline.h\r\n"
            "twice 2 3\r\nmain 1 6\r\n");
  // Without records the named source is still listed.
  EXPECT_EQ(FormatBrowseFile("a.c", {}), "1 a.c\r\n");
  EXPECT_TRUE(ObjectStabs("not an object").empty());
}
