// The file processors as the properties and file processor dialogs change them.
#include <gtest/gtest.h>

#include "project/makefile/file_processor_edit.h"

namespace vexal::project {
namespace {

// Follows the command and output fields of one source file from display to storage.
// ShownProcessorFields reads the project's processor list and falls back on defaults chosen by
// file type, while ApplyProcessorFields compares typed fields with these and adds, replaces or
// deletes an entry, or refuses. The processor list in the project state is what they share, so in
// a test each call starts from the list the last one left. Deleting goes through a callback that
// may say no.
ProjectRecord Project() {
  ProjectRecord p;
  p.stored.state.name = "p";
  p.stored.state.sourcesDir = "C:\\SRC";
  p.stored.data.files = {{"MAIN.C", {}}, {"GRAMMAR.Y", {}}, {"APP.RC", {}}};
  return p;
}

TEST(DefaultProcessorFields, FollowTheFileType) {
  struct Case {
    const char* entry;
    ProcessorFields expected;
  } cases[] = {
      {"MAIN.C", {"ocm.exe", "main.obj"}},         {"sub\\START.ASM", {"ocm.exe", "start.obj"}},
      {"APP.RC", {"ocmrc.exe", "app.res"}},        {"CALC.F", {"f2c.exe", ""}},
      {"LIB.OBJ", {"ocmlnk.exe", "lib.exe"}},      {"APP.RES", {"ocmlnk.exe", "app.exe"}},
      {"dir.v2\\PARSE.TAB.C", {"ocm.exe", "parse.tab.obj"}}, {"GRAMMAR.Y", {"", ""}},
      {"README", {"", ""}},
  };
  // The folder is dropped, the name lowered and only the last extension replaced, so
  // "dir.v2\PARSE.TAB.C" gives "parse.tab.obj". An unknown type leaves both fields empty.
  for (const auto& c : cases) EXPECT_EQ(DefaultProcessorFields(c.entry), c.expected) << c.entry;
}

TEST(ApplyProcessorFields, TheDefaultToolChangesNothing) {
  ProjectRecord p = Project();
  // The tool is compared without regard to case, and a blank command means the default too.
  // Nothing is stored, so the empty output is no error, and with no entry to delete no callback is
  // needed.
  for (const char* typed : {"ocm.exe", "OCM.EXE", "", "  "}) {
    auto r = ApplyProcessorFields(p, "MAIN.C", {typed, ""}, nullptr);
    EXPECT_EQ(r.change, ProcessorChange::None) << typed;
  }
  EXPECT_TRUE(p.stored.state.fileProcessors.empty());
}

TEST(ApplyProcessorFields, AnotherToolNeedsAnOutputAndGoesFirst) {
  ProjectRecord p = Project();
  // An entry for another file is there beforehand, so the insertion at the front can be seen.
  p.stored.state.fileProcessors = {{"c:\\src\\other.x", "tool other.x", "other.c"}};
  // An output of blanks counts as empty.
  auto refused = ApplyProcessorFields(p, "GRAMMAR.Y", {"yacc grammar.y", " "}, nullptr);
  EXPECT_EQ(refused.change, ProcessorChange::Refused);
  EXPECT_EQ(refused.problem, "You must enter the name of the output file that this processor will produce");
  ASSERT_EQ(p.stored.state.fileProcessors.size(), 1u);

  auto added = ApplyProcessorFields(p, "GRAMMAR.Y", {"yacc grammar.y", "y.tab.c"}, nullptr);
  EXPECT_EQ(added.change, ProcessorChange::Added);
  ASSERT_EQ(p.stored.state.fileProcessors.size(), 2u);
  // The entry is stored under the full path in lower case, built from the sources folder C:\SRC
  // and the file name.
  EXPECT_EQ(p.stored.state.fileProcessors[0], (FileProcessorEntry{"c:\\src\\grammar.y", "yacc grammar.y", "y.tab.c"}));
  EXPECT_EQ(ShownProcessorFields(p, "GRAMMAR.Y"), (ProcessorFields{"yacc grammar.y", "y.tab.c"}));
}

TEST(ApplyProcessorFields, AnExistingProcessorIsReplacedOrDeleted) {
  ProjectRecord p = Project();
  // This entry has a bare name without a folder, and still counts as the processor of GRAMMAR.Y.
  p.stored.state.fileProcessors = {{"grammar.y", "yacc grammar.y", "y.tab.c"}};
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"bison grammar.y", ""}, nullptr).change, ProcessorChange::Refused);
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"bison grammar.y", "g.c"}, nullptr).change, ProcessorChange::Replaced);
  // A replacement changes command and output but keeps the name as it was stored.
  EXPECT_EQ(p.stored.state.fileProcessors[0], (FileProcessorEntry{"grammar.y", "bison grammar.y", "g.c"}));
  // Applying the same fields again is recognised as no change.
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"bison grammar.y", "g.c"}, nullptr).change, ProcessorChange::None);

  int asked = 0;
  // Clearing the command of an existing entry asks first; a no keeps the entry and reports None.
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"", ""}, [&] { ++asked; return false; }).change, ProcessorChange::None);
  EXPECT_EQ(p.stored.state.fileProcessors.size(), 1u);
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"", ""}, [&] { ++asked; return true; }).change, ProcessorChange::Deleted);
  // Each attempt to delete asks exactly once.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(p.stored.state.fileProcessors.empty());
}

TEST(ApplyProcessorFields, FieldsTheProjectKeyCannotHoldAreRefused) {
  ProjectRecord p = Project();
  const std::string tooLong(401, 'x');
  // Entries are saved as three parts joined by "#", so a "#" inside a field would split in the
  // wrong place. A line break and a field of 401 characters are refused as well.
  const ProcessorFields bad[] = {{"tool a#b", "out.c"}, {"tool", tooLong}, {tooLong, "out.c"}, {"tool\nrm x", "out.c"}};
  for (const auto& f : bad) {
    auto r = ApplyProcessorFields(p, "GRAMMAR.Y", f, nullptr);
    EXPECT_EQ(r.change, ProcessorChange::Refused) << f.command;
    EXPECT_FALSE(r.problem.empty());
  }
  EXPECT_TRUE(p.stored.state.fileProcessors.empty());
  // The sources folder becomes part of the stored path, so a "#" there refuses even well-formed
  // fields.
  p.stored.state.sourcesDir = "C:\\SRC#2";
  EXPECT_EQ(ApplyProcessorFields(p, "GRAMMAR.Y", {"yacc", "y.c"}, nullptr).change, ProcessorChange::Refused);
}

TEST(ShownProcessorFields, AProcessorNamedByAnotherPathWithTheSameBaseNameApplies) {
  ProjectRecord p = Project();
  // Only the base name is compared, without regard to case; the folder differs from C:\SRC and
  // still matches.
  p.stored.state.fileProcessors = {{"d:\\elsewhere\\GRAMMAR.Y", "yacc grammar.y", "y.tab.c"}};
  EXPECT_EQ(ShownProcessorFields(p, "GRAMMAR.Y"), (ProcessorFields{"yacc grammar.y", "y.tab.c"}));
  EXPECT_EQ(ShownProcessorFields(p, "MAIN.C"), (ProcessorFields{"ocm.exe", "main.obj"}));
}

TEST(RequiredProcessorProblem, BothFieldsAreNeeded) {
  EXPECT_EQ(RequiredProcessorProblem({"yacc grammar.y", ""}), "You must fill both fields");
  EXPECT_EQ(RequiredProcessorProblem({" ", "y.tab.c"}), "You must fill both fields");
  EXPECT_EQ(RequiredProcessorProblem({"yacc grammar.y", "y.tab.c"}), "");
  // Filling both fields is not enough, because a "#" is reported here too.
  EXPECT_NE(RequiredProcessorProblem({"yacc #1", "y.tab.c"}), "");
}

}  // namespace
}  // namespace vexal::project
