// The default project of one document, and where the compile command goes.
#include <gtest/gtest.h>

#include "project/build/default_project.h"

namespace vexal::project {
namespace {

// Feeds DefaultProjectFor a document path, the functions defined in it and the names already
// taken, and checks the resulting record or refusal. The same file covers the choice of compile
// route and how a source path is entered in a project. None of it touches a disk, so the paths
// need not exist.
TEST(DefaultProject, KindFromMainOrWinMain) {
  DefaultProject d = DefaultProjectFor("C:\\SRC\\HELLO.C", {"helper", "main"}, {"other"});
  ASSERT_TRUE(d.record);
  EXPECT_EQ(d.record->name(), "HELLO");
  EXPECT_EQ(d.record->kind(), TargetKind::Console);
  EXPECT_EQ(d.record->stored.state.sourcesDir, "C:\\SRC");
  ASSERT_EQ(d.record->stored.data.files.size(), 1u);
  EXPECT_EQ(d.record->stored.data.files[0].name, "HELLO.C");
  // The name ends at the first dot, so APP.TAB.C gives APP and not APP.TAB.
  d = DefaultProjectFor("C:\\SRC\\APP.TAB.C", {"WinMain"}, {});
  ASSERT_TRUE(d.record);
  EXPECT_EQ(d.record->name(), "APP");
  EXPECT_EQ(d.record->kind(), TargetKind::Windows);
}

TEST(DefaultProject, RefusalsSayWhy) {
  struct Case {
    const char* path;
    std::vector<std::string> functions;
    const char* error;
  } cases[] = {
      {"C:\\SRC\\HELLO.C", {"main"}, "A project with the name 'HELLO' exists already"},
      {"C:\\SRC\\EMPTY.C", {}, "No functions defined in c:\\src\\empty.c\nImpossible to generate default project"},
      {"C:\\SRC\\LIB.C", {"f"}, "Neither 'main' nor 'WinMain' defined in c:\\src\\lib.c\nImpossible to generate default project"},
      {"C:\\SRC\\MAKEFILE", {"main"}, ""},
  };
  for (const auto& c : cases) {
    // The taken name is lower case and still clashes with HELLO. MAKEFILE, a path without an
    // extension, is refused with an empty error text.
    DefaultProject d = DefaultProjectFor(c.path, c.functions, {"hello"});
    EXPECT_FALSE(d.record) << c.path;
    EXPECT_EQ(d.error, c.error);
  }
}

TEST(DefaultProject, CompileRoutes) {
  EXPECT_EQ(RouteForCompile(false, false), CompileRoute::CreateDefaultProject);
  EXPECT_EQ(RouteForCompile(true, false), CompileRoute::AskAddOrNewProject);
  EXPECT_EQ(RouteForCompile(true, true), CompileRoute::CompileInProject);
  // A file in the sources folder is stored by name alone, others with their full path; the folder
  // comparison ignores case and the result is in capitals.
  EXPECT_EQ(FileEntryFor("c:\\src\\x.c", "C:\\SRC"), "X.C");
  EXPECT_EQ(FileEntryFor("c:\\other\\x.c", "C:\\SRC"), "C:\\OTHER\\X.C");
}

}  // namespace
}  // namespace vexal::project
