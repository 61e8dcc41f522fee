// The application wizard's skeletons: which files each kind gets, and names that are not C
// identifiers.
#include <gtest/gtest.h>

#include "project/wizard/skeletons.h"

namespace vexal::project {
namespace {

TEST(SkeletonFiles, EachKindGetsItsEntryPoint) {
  struct Case {
    TargetKind kind;
    std::vector<std::string> names;
    const char* entry;
  } cases[] = {
      {TargetKind::Console, {"hello.c"}, "int main(int argc"},
      {TargetKind::Windows, {"hello.c", "hello.rc"}, "int WINAPI WinMain("},
      {TargetKind::Dll, {"hello.c"}, "BOOL WINAPI LibMain("},
  };
  for (const auto& c : cases) {
    auto files = SkeletonFiles("hello", c.kind);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.name);
    EXPECT_EQ(names, c.names);
    EXPECT_NE(files[0].text.find(c.entry), std::string::npos) << c.entry;
    EXPECT_EQ(files[0].label, "Source");
    // A Windows program's source names its system header on its second line; no placeholder is left.
    const bool windowsHeader = c.kind != TargetKind::Console;
    EXPECT_EQ(files[0].text.find("\n#include <windows.h>\n") != std::string::npos, windowsHeader);
    EXPECT_EQ(files[0].text.find('@'), std::string::npos);
  }
  EXPECT_EQ(SkeletonFiles("hello", TargetKind::Windows)[1].label, "Resource");
}

TEST(SkeletonFiles, TheNameBecomesAnIdentifierInTheText) {
  auto files = SkeletonFiles("9-lives.x", TargetKind::Dll);
  EXPECT_EQ(files[0].name, "9-lives.x.c");
  EXPECT_NE(files[0].text.find("_9_lives_xVersion(void)"), std::string::npos);
  EXPECT_EQ(files[0].text.find("@NAME@"), std::string::npos);
}

TEST(WizardOutputText, NameThenOneLinePerFile) {
  EXPECT_EQ(WizardOutputText("p", {"Source: C:\\P\\p.c", "Resource: C:\\P\\p.rc"}),
            "Project: p\nSource: C:\\P\\p.c\nResource: C:\\P\\p.rc\n");
}

}  // namespace
}  // namespace vexal::project
