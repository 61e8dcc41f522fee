// Project names, target kinds and the published open project.
#include <gtest/gtest.h>

#include "project/model/open_project.h"

namespace vexal::project {
namespace {

TEST(ProjectName, AcceptsPlainNamesAndRefusesWhatEscapesTheRootKey) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"alpha", true}, {"Alpha_2.1", true}, {std::string(50, 'a'), true},
      {"", false}, {std::string(51, 'a'), false}, {"a\\Run", false}, {"a/b", false},
      {"..", false}, {"x..y", false}, {"two words", false}, {"tab\there", false}, {"a:b", false},
  };
  for (const auto& c : cases) {
    std::string problem = ProjectNameProblem(c.name);
    EXPECT_EQ(problem.empty(), c.ok) << c.name << ": " << problem;
    if (!c.ok && !c.name.empty()) {
      EXPECT_NE(problem.find(c.name), std::string::npos) << "the message names it";
    }
  }
}

TEST(TargetKind, LibraryWinsOverDllOverConsole) {
  EXPECT_EQ(TargetKindOf(kStaticLibrary | kDll | kConsoleApplication), TargetKind::StaticLibrary);
  EXPECT_EQ(TargetKindOf(kDll | kConsoleApplication), TargetKind::Dll);
  EXPECT_EQ(TargetKindOf(kConsoleApplication | kWindowsApplication), TargetKind::Console);
  EXPECT_EQ(TargetKindOf(kDebugInfo), TargetKind::Windows);
  EXPECT_STREQ(TargetKindName(TargetKind::Dll), "Dll");
  EXPECT_STREQ(TargetExtension(TargetKind::StaticLibrary), ".lib");
}

TEST(OpenProject, ReadersSeeWhatWasPublishedWithFullPaths) {
  PublishNoProject();
  EXPECT_FALSE(OpenProject());
  ProjectRecord r;
  r.stored.state.name = "alpha";
  r.stored.state.sourcesDir = "C:\\SRC";
  r.stored.data.files = {{"MAIN.C", {}}, {"D:\\LIB\\UTIL.C", {}}};
  PublishOpenProject(r);
  auto view = OpenProject();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->name, "alpha");
  EXPECT_EQ(view->filePaths, (std::vector<std::string>{"C:\\SRC\\MAIN.C", "D:\\LIB\\UTIL.C"}));
  r.stored.state.name.clear();
  PublishOpenProject(r);  // a record without a name is no project
  EXPECT_FALSE(OpenProject());
}

}  // namespace
}  // namespace vexal::project
