// Project names, target kinds and the published open project.
#include <gtest/gtest.h>

#include "project/model/open_project.h"

namespace vexal::project {
namespace {

// Checks which project names are accepted, how flag bits settle on one target kind, what readers
// see of the published project, and how function names are split into labelled groups. The
// published project is state shared beyond a single call, so its test begins by clearing it. The
// other tests compare plain results, mostly from tables that include the values on both sides of a
// limit.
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
    // An empty text means that the name is fine. The limit lies between the table's 50 characters,
    // accepted, and 51, refused.
    std::string problem = ProjectNameProblem(c.name);
    EXPECT_EQ(problem.empty(), c.ok) << c.name << ": " << problem;
    // The empty name is left out because searching for an empty string succeeds in any message and
    // would prove nothing.
    if (!c.ok && !c.name.empty()) {
      EXPECT_NE(problem.find(c.name), std::string::npos) << "the message names it";
    }
  }
}

TEST(TargetKind, LibraryWinsOverDllOverConsole) {
  EXPECT_EQ(TargetKindOf(kStaticLibrary | kDll | kConsoleApplication), TargetKind::StaticLibrary);
  EXPECT_EQ(TargetKindOf(kDll | kConsoleApplication), TargetKind::Dll);
  EXPECT_EQ(TargetKindOf(kConsoleApplication | kWindowsApplication), TargetKind::Console);
  // With none of the kind flags set, the answer falls through to Windows.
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
  // The first name has no folder and is joined to sourcesDir; the second has a drive and must stay
  // as it is.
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

#include "project/model/outline_groups.h"

namespace vexal::project {
namespace {

// Counts down, so the grouping has to sort. Padding to three digits makes text order equal number
// order: f009 comes before f010.
std::vector<std::string> Names(int n) {
  std::vector<std::string> v;
  for (int i = n; i > 0; --i) v.push_back("f" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
  return v;
}

TEST(OutlineGroups, SizesFollowTheNumberOfFunctions) {
  struct Case {
    int functions;
    std::vector<std::size_t> sizes;
  } cases[] = {{0, {}}, {7, {7}}, {8, {4, 4}}, {9, {4, 5}}, {19, {9, 10}}, {20, {10, 10}},
               {30, {10, 10, 10}}, {35, {10, 10, 10, 5}}, {51, {15, 15, 15, 6}}, {101, {17, 17, 17, 17, 17, 16}}};
  for (const auto& c : cases) {
    auto groups = GroupFunctions(Names(c.functions));
    std::vector<std::size_t> sizes;
    for (const auto& g : groups) sizes.push_back(g.names.size());
    // For 9 functions the odd one goes to the later group, giving 4 and 5. For 101, five groups of
    // 17 take 85 and the last gets the remaining 16.
    EXPECT_EQ(sizes, c.sizes) << c.functions;
  }
  auto nine = GroupFunctions(Names(9));
  EXPECT_EQ(nine[0].label, "f001 - f004");
  EXPECT_EQ(nine[1].label, "f005 - f009");
  // A single group needs no range to tell it from others, so its label is empty.
  EXPECT_EQ(GroupFunctions(Names(3))[0].label, "");
}

}  // namespace
}  // namespace vexal::project
